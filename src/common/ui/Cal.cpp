/*
 * Shows one month as a grid of day buttons and turns the choice into text for the caller's field.
 * The selected day, month and year are kept in three members; the lists, the day buttons and the
 * label for today change them, and DisegnaMese redraws the grid from them. Loading happens once,
 * at the first showing or earlier on request, and reads the caller's field, so that field must be
 * set beforehand. Confirming writes the date and accepts the dialog.
 */
#include "common/ui/Cal.h"

#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/Testo.h"
#include "common/ui/Finestre.h"
#include "common/ui/Tasti.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

const QColor Cal::ColoreEvidenziato(192, 255, 192);

Cal::Cal(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Cal"));
    setWindowTitle(QStringLiteral("Calendario"));
    auto *principale = new QVBoxLayout(this);
    // The backslashes keep two question marks and a hyphen from being read as a trigraph.
    m_oggi = new QLabel(QStringLiteral("Oggi: ?\?-?\?-?\?\?\?"), this);
    m_oggi->setCursor(Qt::PointingHandCursor);
    m_oggi->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_oggi->installEventFilter(this);
    principale->addWidget(m_oggi);

    auto *liste = new QHBoxLayout;
    m_mese = new QComboBox(this);
    for (int m = 1; m <= 12; ++m)
        m_mese->addItem(NomeMese(m));
    // Adding the first entry to an empty list selects it; -1 leaves no month chosen until Carica
    // picks one.
    m_mese->setCurrentIndex(-1);
    m_anno = new QComboBox(this);
    m_mese->installEventFilter(this);
    m_anno->installEventFilter(this);
    liste->addWidget(m_mese, 2);
    liste->addWidget(m_anno, 1);
    principale->addLayout(liste);

    auto *griglia = new QGridLayout;
    static const char *const nomi[] = {"LUN", "MAR", "MER", "GIO", "VEN", "SAB", "DOM"};
    for (int c = 0; c < 7; ++c) {
        m_intestazioni[c] = new QLabel(QString::fromLatin1(nomi[c]), this);
        m_intestazioni[c]->setAlignment(Qt::AlignCenter);
        griglia->addWidget(m_intestazioni[c], 0, c);
    }
    m_puntiIntestazione = m_intestazioni[0]->font().pointSize() > 0 ? m_intestazioni[0]->font().pointSize() : 9;
    // Six rows of seven are enough for any month: 31 days starting on a Sunday take indexes 6 to
    // 36. Grid row 0 holds the weekday names.
    for (int i = 0; i < 42; ++i) {
        auto *b = new QPushButton(this);
        // A dialog's buttons are auto-default unless told otherwise, and Enter pressed elsewhere
        // could then click a day.
        b->setAutoDefault(false);
        b->setAutoFillBackground(true);
        b->setMinimumSize(24, 20);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] { clicGiorno(i); });
        m_giorni[i] = b;
        griglia->addWidget(b, 1 + i / 7, i % 7);
    }
    principale->addLayout(griglia);
    m_conferma = new QPushButton(QStringLiteral("&Conferma"), this);
    m_conferma->setAutoDefault(false);
    connect(m_conferma, &QPushButton::clicked, this, &Cal::Conferma);
    principale->addWidget(m_conferma);

    // Index -1 means no entry is chosen, as when a year is missing from its list, and must not
    // overwrite the selected value.
    connect(m_mese, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i != -1) {
            m_selMese = i + 1;
            DisegnaMese();
        }
    });
    connect(m_anno, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i != -1) {
            m_selAnno = m_anno->itemText(i).toInt();
            DisegnaMese();
        }
    });
}

// Runs its body once: showing the window again keeps the date selected before. A field that is
// empty or holds no readable date opens the calendar on today.
void Cal::Carica()
{
    if (m_caricato)
        return;
    m_caricato = true;
    const QDate oggi = QDate::currentDate();
    m_oggi->setText(QStringLiteral("Oggi: ") + Format(oggi, QStringLiteral("dd-mm-yyyy")));

    QDate inizio = oggi;
    const QString testo = txt ? TestoCampoData(txt) : QString();
    if (!DataVuota(testo) && LeggiData(testo, &inizio))
        strData = testo;
    else {
        inizio = oggi;
        strData = Format(oggi, QStringLiteral("dd-mm-yyyy"));
    }

    // Signals are blocked because the first year added becomes current, and the handler would take
    // 1900 as the selected year.
    m_anno->blockSignals(true);
    m_anno->clear();
    for (int a = 1900; a <= oggi.year(); ++a)
        m_anno->addItem(QString::number(a));
    m_anno->setCurrentIndex(-1);
    m_anno->blockSignals(false);

    // Set before the lists move, since their handlers redraw at once and would start from the
    // default 1, 1, 2000.
    m_selGiorno = inizio.day();
    m_selMese = inizio.month();
    m_selAnno = inizio.year();
    selezionaMeseAnno(m_selMese, m_selAnno);
    DisegnaMese();
    evidenzia(IndicePulsanteGiorno(m_selGiorno));

    // The size is worked out only when no saved position is restored: on a 1024 x 768 screen it is
    // 407 x 378, centred.
    if (!RipristinaPosizioneFinestra(this)) {
        const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
        const QRect area = s ? s->geometry() : QRect(0, 0, 1024, 768);
        resize(qRound(area.width() * 0.3975), qRound(area.height() * 0.492));
        CentraForm(this);
    }
}

void Cal::selezionaMeseAnno(int mese, int anno)
{
    // The month by its index, so the list is found whatever the system's language.
    m_mese->setCurrentIndex(mese - 1);
    // A year after the current one has no entry, so the index becomes -1 and the list shows
    // nothing; the members below still take the year.
    const int i = m_anno->findText(QString::number(anno));
    m_anno->setCurrentIndex(i);
    m_selMese = mese;
    m_selAnno = anno;
}

void Cal::DisegnaMese()
{
    const QDate primo(m_selAnno, m_selMese, 1);
    if (!primo.isValid())
        return;
    const int giorni = primo.daysInMonth();
    // A day the month lacks becomes the month's last day, so the date written is always a real one.
    if (m_selGiorno > giorni)
        m_selGiorno = giorni;
    // The 1st goes to the index of its weekday less one: in a month starting on Wednesday, day 1
    // is at index 2 and day 31 at index 32.
    const int inizio = primo.dayOfWeek(); // Monday = 1
    // Each button is emptied and disabled first, or days of the month drawn before would stay
    // around the new one.
    for (QPushButton *b : m_giorni) {
        b->setText(QString());
        QFont f = b->font();
        f.setBold(false);
        f.setPointSize(m_puntiIntestazione);
        b->setFont(f);
        b->setEnabled(false);
    }
    for (int d = 1; d <= giorni; ++d) {
        QPushButton *b = m_giorni[inizio - 1 + d - 1];
        b->setText(QString::number(d));
        b->setEnabled(true);
        if (d == m_selGiorno) {
            QFont f = b->font();
            f.setBold(true);
            f.setPointSize(m_puntiIntestazione + 2);
            b->setFont(f);
        }
    }
}

// Searches the captions, so it must follow DisegnaMese for the month in question. A day not found
// gives index 0.
int Cal::IndicePulsanteGiorno(int giorno) const
{
    for (int i = 0; i < 42; ++i)
        if (m_giorni[i]->text().toInt() == giorno && !m_giorni[i]->text().isEmpty())
            return i;
    return 0;
}

void Cal::evidenzia(int indice)
{
    // The old highlight goes before the new one is set; in the opposite order, highlighting the
    // same button again would clear it.
    QPushButton *vecchio = m_giorni[m_evidenziato];
    vecchio->setPalette(QPalette());
    m_evidenziato = indice;
    QPalette p = m_giorni[indice]->palette();
    p.setColor(QPalette::Button, ColoreEvidenziato);
    m_giorni[indice]->setPalette(p);
}

// The day is read from the caption, which is a number because buttons outside the month are
// disabled and can't be clicked. Focus then passes to the confirm button, where Space confirms.
void Cal::clicGiorno(int indice)
{
    evidenzia(indice);
    m_selGiorno = m_giorni[indice]->text().toInt();
    m_conferma->setFocus();
}

void Cal::clicOggi()
{
    m_giorni[m_evidenziato]->setPalette(QPalette());
    const QDate oggi = QDate::currentDate();
    m_selGiorno = oggi.day();
    selezionaMeseAnno(oggi.month(), oggi.year());
    // Called even after the lists were set: when month and year are already today's, they emit no
    // change and nothing would redraw the bold day.
    DisegnaMese();
    evidenzia(IndicePulsanteGiorno(oggi.day()));
}

void Cal::Conferma()
{
    const int giorni = QDate(m_selAnno, m_selMese, 1).daysInMonth();
    // Keeps the day within the month: 31 with February 2023 gives 28. An invalid month reports 0
    // days, and 31 is the limit then.
    const int giorno = std::min(m_selGiorno, giorni > 0 ? giorni : 31);
    const QString testo = AllineaTesto(QString::number(giorno), 2, QStringLiteral("0")) + QLatin1Char('-')
                          + AllineaTesto(QString::number(m_selMese), 2, QStringLiteral("0")) + QLatin1Char('-')
                          + QString::number(m_selAnno);
    // The pointer turns null if the field is destroyed while the calendar is open; the window then
    // just closes.
    if (txt)
        txt->setText(Format(testo, QStringLiteral("dd-mm-yyyy")));
    accept();
}

void Cal::showEvent(QShowEvent *e)
{
    // Loaded before the base class handles the event, so the date and geometry are ready when the
    // window appears.
    Carica();
    QDialog::showEvent(e);
}

// Accepting and rejecting both end here, so the position is saved either way, before the base
// class hides the window.
void Cal::done(int r)
{
    SalvaPosizioneFinestra(this);
    QDialog::done(r);
}

bool Cal::eventFilter(QObject *o, QEvent *e)
{
    // A QLabel has no click signal, so releasing the mouse on it stands in for one.
    if (o == m_oggi && e->type() == QEvent::MouseButtonRelease) {
        clicOggi();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if ((o == m_mese || o == m_anno) && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            Conferma();
            return true;
        }
        const bool pulsanteGiorno = std::find(std::begin(m_giorni), std::end(m_giorni), o) != std::end(m_giorni);
        // A printable key on a day button confirms, Space included, which therefore doesn't press
        // the button. Ctrl and Alt combinations pass through, so shortcuts keep working.
        if (pulsanteGiorno && !k->text().isEmpty() && k->text()[0].isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            Conferma();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
