// The key help: every key of the window and what it does, as the kit prints
// it, in a table that scrolls.
#pragma once

#include <QDialog>

class QTableWidget;

class KeyHelpDialog : public QDialog {
    Q_OBJECT

  public:
    explicit KeyHelpDialog(QWidget* parent);

    // Two columns: the keys, and what they do.
    const QTableWidget& Table() const { return *table; }

  private:
    QTableWidget* table = nullptr;
};
