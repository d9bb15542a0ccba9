#include "KeyHelpDialog.h"

#include "KeyHelp.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Rows shown without scrolling, at most.
constexpr int kVisibleRows = 24;

QTableWidgetItem* Cell(const std::string& text) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

KeyHelpDialog::KeyHelpDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromStdString(KeyHelpTitle()));
    const std::vector<KeyHelpLine> lines = KeyHelp(KeyHost::Qt);
    table = new QTableWidget(static_cast<int>(lines.size()), 2, this);
    table->setHorizontalHeaderLabels({"Keys", "Does"});
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(fontMetrics().lineSpacing() + 4);
    table->setShowGrid(false);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        table->setItem(row, 0, Cell(lines[row].keys));
        table->setItem(row, 1, Cell(lines[row].meaning));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    const int rows = std::min(kVisibleRows, table->rowCount());
    table->setMinimumSize(table->horizontalHeader()->length() + table->frameWidth() * 2 +
                              table->verticalScrollBar()->sizeHint().width(),
                          table->horizontalHeader()->height() +
                              rows * table->verticalHeader()->defaultSectionSize() +
                              table->frameWidth() * 2);

    auto* note = new QLabel(QString::fromStdString(KeyHelpNote()), this);
    note->setTextFormat(Qt::PlainText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(table);
    layout->addWidget(buttons);
}
