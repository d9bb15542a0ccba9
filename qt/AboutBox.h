// The About box: the icon and the texts of the shared About layout, placed in
// dialog units, and OK.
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
