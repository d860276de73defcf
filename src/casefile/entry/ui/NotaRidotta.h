#pragma once

// A note that keeps the widgets around it in their room, however long its
// text: it asks the layout for all the lines its text wraps to and settles
// for fewer when the window has no room for them, down to a few it always
// shows. What it cannot show ends with "…" on its last line, and its tooltip
// then holds the whole text, wrapped. It is set and shown as any label
// (setText, setVisible, text()).

#include <QLabel>

class NotaRidotta : public QLabel
{
    Q_OBJECT

  public:
    // `righeMinime`: the lines it shows whatever the room (fewer when the
    // text has fewer).
    explicit NotaRidotta(int righeMinime, QWidget *parent = nullptr);

    // The lines the text wraps to at the note's width, all of them.
    int righeNecessarie() const;
    // What the note draws, line by line: as many as its height holds, the
    // last one ending with "…" when more text follows.
    QStringList righeMostrate() const;
    // Whether some of the text is not drawn.
    bool ridotta() const;
    // Its tooltip: the whole text as a paragraph that wraps; empty when the
    // note shows it all.
    QString suggerimento() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

  private:
    QStringList righe(int larghezza) const;
    int larghezzaTesto(int larghezza) const;
    int altezzaRighe(int n) const;
    int righeInVista() const;

    int m_righeMinime;
    int m_righePerLarghezza = -1; // the lines the layout was last told of
};
