#include "KeypadAccessibility.h"

#include "KalvoWindow.h"
#include "SpokenNames.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

// The window's children but its shifted captions.
class WindowAccessible : public QAccessibleWidget {
  public:
    explicit WindowAccessible(KalvoWindow* window)
        : QAccessibleWidget(window, QAccessible::Dialog) {}

    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = Children();
        return index >= 0 && index < children.size()
                   ? QAccessible::queryAccessibleInterface(children[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? static_cast<int>(Children().indexOf(child->object())) : -1;
    }

  private:
    QList<QWidget*> Children() const {
        const auto* window = static_cast<const KalvoWindow*>(widget());
        const auto& hidden = window->ShiftedCaptions();
        QList<QWidget*> children;
        for (QObject* object : window->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child && !child->isWindow() &&
                std::find(hidden.begin(), hidden.end(), child) == hidden.end())
                children.append(child);
        }
        return children;
    }
};

// A field as a read-only text, not editable, whose value and text are the
// field's text without its padding.
class FieldAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit FieldAccessible(QLineEdit* field)
        : QAccessibleWidget(field, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.editable = false;
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return Text();
        return QAccessibleWidget::text(kind);
    }

    // QAccessibleTextInterface over the trimmed text: no selection, no caret.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return Text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

  private:
    QString Text() const {
        const std::string text = static_cast<QLineEdit*>(widget())->text().toStdString();
        const std::string_view spoken = SpokenFieldText(text);
        return QString::fromUtf8(spoken.data(), static_cast<qsizetype>(spoken.size()));
    }
};

QAccessibleInterface* KeypadInterface(const QString& className, QObject* object) {
    if (auto* window = qobject_cast<KalvoWindow*>(object);
        window && className == KalvoWindow::staticMetaObject.className())
        return new WindowAccessible(window);
    if (auto* field = qobject_cast<QLineEdit*>(object);
        field && className == QLineEdit::staticMetaObject.className() &&
        qobject_cast<KalvoWindow*>(field->parent()))
        return new FieldAccessible(field);
    return nullptr;
}

} // namespace

void InstallKeypadAccessibility() {
    QAccessible::installFactory(KeypadInterface);
}
