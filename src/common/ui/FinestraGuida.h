#pragma once

// The program's own help window: the operating manual (one HTML file of ours)
// in a text browser with back, forward, contents, an index of its topics and
// a text search. It opens at a topic by the topic's anchor, so a topic is
// reached whatever desktop browser is installed, or none.
//
// One window serves the whole program. While a modal dialog runs, the window
// is kept a child of that dialog, so that it can be read and searched while
// the dialog waits; when the dialog goes away it returns to the main window.

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;

class FinestraGuida : public QWidget
{
    Q_OBJECT
  public:
    // Shows the one help window with the manual `percorso`, at the anchor
    // `argomento` (empty: the manual's start), above `proprietario`'s window.
    static FinestraGuida *Mostra(const QString &percorso, const QString &argomento, QWidget *proprietario);
    // The window when it exists (for tests).
    static FinestraGuida *Istanza();

    explicit FinestraGuida(QWidget *padre = nullptr);

    void Apri(const QString &percorso, const QString &argomento);
    // The anchor of the topic shown at the top of the page (empty before the first topic).
    QString ArgomentoVisibile() const;
    // Finds the next (or previous) occurrence of the search text, from the
    // cursor, wrapping once round the manual; false when there is none.
    bool Cerca(bool avanti = true);

    QTextBrowser *txtManuale = nullptr;
    QListWidget *lstArgomenti = nullptr;
    QLineEdit *txtCerca = nullptr;
    QPushButton *cmdIndietro = nullptr, *cmdAvanti = nullptr, *cmdSommario = nullptr,
                *cmdCercaAvanti = nullptr, *cmdCercaIndietro = nullptr;
    QLabel *lblEsito = nullptr;

  protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

  private:
    void costruisci();
    void riempiArgomenti();
    // Selects the contents entry of `argomento` (none when it has no entry).
    void segnaArgomento(const QString &argomento);
    void affidaA(QWidget *proprietario);

    QString m_percorso;
    QPointer<QWidget> m_dialogo; // the modal dialog the window is lent to
};
