/*
 * Shows a message with an icon and the caller's buttons, and leaves in `pressed` the index of the
 * answer. The caller fills the public members first; Carica then measures the text, builds the
 * buttons and sizes the window, called directly or by the first showEvent. Sizes are worked out in
 * twips and turned into pixels only when given to a widget. Each way of closing records its answer
 * once, guarded by m_deciso.
 */
#include "common/ui/msgform.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {
constexpr double Twip = 15.0; // twips per pixel
// Rounds to the nearest pixel: 4590 twips give 306, 2620 give 175.
int px(double twips) { return qRound(twips / Twip); }
double tw(int pixels) { return pixels * Twip; }

constexpr double LarghezzaProgetto = 4590; // W0: client width at design
constexpr double LarghezzaEtichetta = 3495; // L0
constexpr double SinistraEtichetta = 930;
constexpr double AltoEtichetta = 240;
constexpr double LarghezzaMinimaPulsante = 1245;
constexpr double AltezzaPulsante = 405;
constexpr double Spazio = 150;
} // namespace

msgform::msgform(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("msgform"));
    m_icona = new QLabel(this);
    m_icona->setGeometry(px(210), px(90), px(480), px(480));
    m_messaggio = new QLabel(this);
    m_messaggio->setWordWrap(true);
    m_messaggio->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps a message holding "<" or "&" from being read as markup.
    m_messaggio->setTextFormat(Qt::PlainText);
}

void msgform::Carica()
{
    // Members changed after the first loading no longer alter the texts, the buttons or the
    // layout.
    if (m_caricato)
        return;
    m_caricato = true;
    if (bOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const QScreen *schermo = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = schermo ? schermo->geometry() : QRect(0, 0, 1024, 768);

    // The dialog is drawn for a screen 12000 twips wide and grows with wider ones.
    double larghezza = LarghezzaProgetto / 12000.0 * tw(area.width());

    QFont fontDialogo(QStringLiteral("Arial"));
    fontDialogo.setPointSizeF(8.25 * sngCoefficienteFont);
    setFont(fontDialogo);
    QFont fontPulsanti(QStringLiteral("Arial"));
    fontPulsanti.setPointSizeF(9 * sngCoefficienteFont);
    const QFontMetrics misura(fontDialogo);

    // The first entry only fills index 0, which the range test below keeps from being used.
    static const QStyle::StandardPixmap icone[] = {QStyle::SP_CustomBase, QStyle::SP_MessageBoxCritical,
                                                    QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning,
                                                    QStyle::SP_MessageBoxInformation};
    if (intIcona >= 1 && intIcona <= 4)
        m_icona->setPixmap(style()->standardIcon(icone[intIcona]).pixmap(px(480), px(480)));
    else
        m_icona->clear();

    setWindowTitle(strTitolo);
    QString testo = strMessaggio;
    // The pair goes first: were the lone "\r" replaced before it, each "\r\n" would become two
    // line breaks.
    testo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    testo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_messaggio->setFont(fontDialogo);
    m_messaggio->setText(testo);

    // The height follows from the width because the label wraps, so the two are set together.
    auto dimensionaEtichetta = [this](double larghezzaTw) {
        const int w = px(larghezzaTw);
        m_messaggio->setGeometry(px(SinistraEtichetta), px(AltoEtichetta), w, m_messaggio->heightForWidth(w));
    };
    dimensionaEtichetta(larghezza * LarghezzaEtichetta / LarghezzaProgetto);
    // The buttons' top, 1200 twips above this height, falls 800 under the label as measured here:
    // a label 390 high gives 2630, buttons at 1430, label bottom at 630.
    const double altezza = tw(m_messaggio->height()) + AltoEtichetta + 2000;

    // Without captions there is still one button, so `n` is at least 1 and the clamps on the focus
    // index have a valid range.
    const QStringList didascalie = arrPulsanti.isEmpty() ? QStringList{QStringLiteral("OK")} : arrPulsanti;
    qDeleteAll(m_pulsanti);
    m_pulsanti.clear();
    QList<double> larghezze;
    for (int i = 0; i < didascalie.size(); ++i) {
        auto *b = new QPushButton(didascalie[i], this);
        b->setFont(fontPulsanti);
        b->setAutoDefault(true);
        b->show();
        connect(b, &QPushButton::clicked, this, [this, i] { premi(i); });
        const double testoTw = tw(misura.horizontalAdvance(didascalie[i]));
        // The first button has a minimum width and a wider margin: texts of 300 twips give 1300
        // for the first and 800 for the second.
        larghezze << (i == 0 ? std::max(LarghezzaMinimaPulsante, testoTw + 1000) : testoTw + 500);
        m_pulsanti << b;
    }
    const double altoPulsanti = altezza - 1200;
    const int n = int(m_pulsanti.size());
    // The window widens when the row needs more room: widths 1300 and 800 put the last button at
    // 1645 and ask for 2695, so 4590 stays.
    if (n >= 2) {
        double sinistra = 195;
        for (int i = 1; i < n; ++i)
            sinistra += larghezze[i - 1] + Spazio;
        larghezza = std::max(larghezza, larghezze[n - 1] + sinistra + 250);
        dimensionaEtichetta(larghezza - SinistraEtichetta - 250);
    }
    double totale = Spazio * (n - 1);
    for (double l : larghezze)
        totale += l;
    // Centres the row: with those widths the total is 2250, so in 4590 the buttons start at 1170
    // and 2620.
    double sinistra = std::floor(std::round(larghezza - totale) / 2);
    for (int i = 0; i < n; ++i) {
        m_pulsanti[i]->setGeometry(px(sinistra), px(altoPulsanti), px(larghezze[i]), px(AltezzaPulsante));
        sinistra += larghezze[i] + Spazio;
    }

    // Tab order: the focus button, the ones after it, then from the first.
    const int fuoco = std::clamp(intPulsanteConFuoco, 0, n - 1);
    // Three buttons with the focus on 1 are visited in the order 1, 2, 0.
    QWidget *precedente = m_pulsanti[fuoco];
    for (int k = 1; k < n; ++k) {
        QWidget *b = m_pulsanti[(fuoco + k) % n];
        setTabOrder(precedente, b);
        precedente = b;
    }
    m_pulsanti[fuoco]->setDefault(true);
    m_pulsanti[fuoco]->setFocus();

    // The size is fixed before the move, which centres by width() and height() on the screen, not
    // on the parent.
    setFixedSize(px(larghezza), px(altezza));
    if (bCentered)
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void msgform::showEvent(QShowEvent *e)
{
    Carica();
    QDialog::showEvent(e);
    const int fuoco = std::clamp(intPulsanteConFuoco, 0, int(m_pulsanti.size()) - 1);
    if (fuoco >= 0)
        m_pulsanti[fuoco]->setFocus();
}

void msgform::premi(int k)
{
    pressed = k;
    // Raised before accept(), so that no later closing step replaces the chosen index.
    m_deciso = true;
    accept();
}

void msgform::reject()
{
    // Esc and the close box answer the last (safe) button.
    if (!m_deciso) {
        pressed = std::max(0, int(m_pulsanti.size()) - 1);
        m_deciso = true;
    }
    QDialog::reject();
}

void msgform::closeEvent(QCloseEvent *e)
{
    // Set before the base class runs, since it may call reject(), which then finds the answer
    // given: with three buttons, 2.
    if (!m_deciso) {
        pressed = std::max(0, int(m_pulsanti.size()) - 1);
        m_deciso = true;
    }
    QDialog::closeEvent(e);
}
