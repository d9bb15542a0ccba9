// The About box of "Kalvo for Linux": the icon and the host's texts in the
// shared About layout's places, placed in dialog units, and OK; Escape or the
// frame's close button close it too. Drawn in the font of `parent`, the
// keypad window, at the size the window has scaled it to.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class AboutBox : public QDialog {
    Q_OBJECT

  public:
    explicit AboutBox(QWidget* parent);

    QPushButton* OkButton() const { return okButton; }
    // Every text of the box but OK's, in the layout's order.
    const QList<QLabel*>& Texts() const { return texts; }

  private:
    QPushButton* okButton = nullptr;
    QList<QLabel*> texts;
};
