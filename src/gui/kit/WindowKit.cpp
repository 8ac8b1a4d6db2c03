/*
 * Supplies the behaviours that forms attach by control name: event filters that move the focus on
 * Enter, show a frame behind the focused field, keep a field to digits, turn typing into opening a
 * date picker, write hover hints to a status label, and make Enter click the focused button. Each
 * filter is a QObject parented to the window or field it serves, so it is deleted with it. The
 * Attach functions look controls up by object name, assert in debug builds when one is missing,
 * and skip it otherwise. Helpers for window size and placement and for reading, writing and
 * limiting text controls complete the kit.
 */
#include "gui/kit/WindowKit.h"

#include "core/text/TextRules.h"
#include "gui/kit/ClickableLabel.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSet>
#include <QTextEdit>
#include <QValidator>

namespace {

// Both the main Return key and the keypad Enter count.
bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// One filter object per behaviour; it lives as a child of the window or field.
class EnterOrder : public QObject
{
public:
    // Maps each watched field to the widget that takes the focus on Enter; one filter serves all
    // the fields of a window.
    EnterOrder(QObject *parent, QHash<QObject *, QWidget *> next)
        : QObject(parent)
        , m_next(std::move(next))
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent *>(event))) {
            // A field with no entry gets Enter as usual; for a mapped one the event is consumed,
            // so nothing else reacts to it.
            if (QWidget *to = m_next.value(watched)) {
                to->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
        return false;
    }

private:
    QHash<QObject *, QWidget *> m_next;
};

class Highlight : public QObject
{
public:
    // Owned by the field, so the filter goes when the field does; the frame is not owned by it.
    Highlight(QWidget *field, QFrame *frame)
        : QObject(field)
        , m_field(field)
        , m_frame(frame)
    {
    }
    // Never consumes an event; it only follows the field's focus, moves and resizes.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            place();
            m_frame->show();
            break;
        case QEvent::FocusOut: m_frame->hide(); break;
        case QEvent::Move:
        case QEvent::Resize: place(); break;
        default: break;
        }
        return false;
    }
    void place()
    {
        // The geometry is copied only when frame and field share a parent, since geometry() is
        // relative to the parent; the frame then grows the field by 4 pixels on each side, e.g. a
        // field at (10,20) sized 100x24 gives a frame at (6,16) sized 108x32.
        if (m_frame->parentWidget() == m_field->parentWidget())
            m_frame->setGeometry(m_field->geometry().adjusted(-4, -4, 4, 4));
        m_frame->stackUnder(m_field);
    }

private:
    QWidget *m_field;
    QFrame *m_frame;
};

class DigitsOnly : public QObject
{
public:
    // enterTarget may be null, and Enter is then swallowed without moving the focus; tabPasses
    // decides whether Tab and Backtab reach the field.
    DigitsOnly(QLineEdit *field, QWidget *enterTarget, bool tabPasses)
        : QObject(field)
        , m_enterTarget(enterTarget)
        , m_tabPasses(tabPasses)
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEnter(key)) {
            if (m_enterTarget)
                m_enterTarget->setFocus(Qt::OtherFocusReason);
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        // Deleting and moving the cursor always pass.
        case Qt::Key_Right: return false;
        case Qt::Key_Tab:
        // With tabPasses false, Tab and Backtab are consumed here.
        case Qt::Key_Backtab: return !m_tabPasses;
        default: break;
        }
        // The editing keys of every field (select all, copy, cut, paste,
        // undo): what they put in still passes the field's digit rule.
        for (const QKeySequence::StandardKey editing : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                                        QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo}) {
            if (key->matches(editing))
                return false;
        }
        const QString text = key->text();
        // A digit is a key that types exactly one character 0 to 9 with neither Ctrl nor Alt held:
        // '7' passes, while 'a' and Ctrl+7 do not.
        const bool digit = text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // Everything else, letters, space and keys with no text included, is consumed.
        return !digit;
    }

private:
    QWidget *m_enterTarget;
    bool m_tabPasses;
};

// Whatever the route into the field (typing, paste, drop, context menu,
// input method), a text holding anything but the digits 0-9 is refused and
// the field keeps what it had.
class DigitsValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // An edit is either Acceptable or Invalid, never Intermediate; QLineEdit refuses an Invalid
    // change and keeps its old text.
    State validate(QString &input, int &) const override { return IsDigitsOnly(input) ? Acceptable : Invalid; }
};

class DatePickerKeys : public QObject
{
public:
    DatePickerKeys(QLineEdit *field, std::function<void()> openPicker)
        : QObject(field)
        , m_field(field)
        , m_openPicker(std::move(openPicker))
    {
    }
    // Any key that types or moves opens the picker instead of reaching the field; only deletion,
    // focus movement and bare modifiers are handled otherwise.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Backspace:
        // Backspace and Delete empty the whole field rather than removing a character.
        case Qt::Key_Delete: m_field->clear(); return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        // Bare modifiers pass, so pressing Shift on the way to Shift+Tab does not open the picker.
        case Qt::Key_AltGr: return false;
        default: m_openPicker(); return true;
        }
    }

private:
    QLineEdit *m_field;
    std::function<void()> m_openPicker;
};

class StatusHints : public QObject
{
public:
    // hints maps control names to their texts; background names the controls that clear the status
    // line when hovered.
    StatusHints(QWidget *window, QLabel *status, QHash<QString, QString> hints, QSet<QString> background)
        : QObject(window)
        , m_window(window)
        , m_status(status)
        , m_hints(std::move(hints))
        , m_background(std::move(background))
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only mouse moves count; they arrive without a button held only because AttachStatusHints
        // turns on mouse tracking.
        if (event->type() != QEvent::MouseMove)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The control right under the mouse decides, not the ones around it.
        QWidget *target = m_window->childAt(m_window->mapFromGlobal(mouse->globalPosition().toPoint()));
        // Climbs from the widget under the mouse to the nearest ancestor with a name of its own,
        // skipping unnamed widgets and Qt's internal qt_ ones, but stops at the window.
        while (target && target != m_window
               && (target->objectName().isEmpty() || target->objectName().startsWith(QLatin1String("qt_"))))
            target = target->parentWidget();
        // childAt gives null over the window's own background, which then counts as the window.
        if (!target)
            target = m_window;
        const QString name = target->objectName();
        // A control with a hint shows it, and the window or a background control clears the line;
        // any other control leaves the text, so a hint stays while the mouse crosses unlisted
        // controls.
        if (m_hints.contains(name))
            m_status->setText(m_hints.value(name));
        else if (target == m_window || m_background.contains(name))
            m_status->setText(QString());
        return false;
    }

private:
    QWidget *m_window;
    QLabel *m_status;
    QHash<QString, QString> m_hints;
    QSet<QString> m_background;
};

class ButtonKeys : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // No dialog button is pressed by Enter in another control: a dialog
        // makes its first button its default unless told otherwise, so every
        // button not made the default on purpose is told so before it shows.
        if (event->type() == QEvent::Polish) {
            // The filter sits on the application, so this runs for every push button when it is
            // polished; a button already made the default keeps that role.
            if (auto *push = qobject_cast<QPushButton *>(watched); push && !push->isDefault())
                push->setAutoDefault(false);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        auto *button = qobject_cast<QAbstractButton *>(watched);
        // Only a focused, enabled button reacts, and auto-repeat is ignored, so holding Enter
        // clicks once.
        if (!button || !isEnter(key) || !button->hasFocus() || !button->isEnabled() || key->isAutoRepeat())
            return false;
        // Consumed, so the dialog does not handle the same Enter as well.
        button->click();
        return true;
    }
};

} // namespace

void InstallButtonKeys()
{
    // The filter is installed once however often this is called, and lives as a child of the
    // application object.
    static ButtonKeys *keys = nullptr;
    if (!keys) {
        keys = new ButtonKeys(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(keys);
    }
}

void ApplyDateSettings()
{
    // Affects QLocale objects made without an explicit locale from now on.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

void AttachEnterOrder(QWidget *window, const NamePairs &order)
{
    QHash<QObject *, QWidget *> next;
    for (const auto &[from, to] : order) {
        QWidget *a = window->findChild<QWidget *>(from);
        QWidget *b = window->findChild<QWidget *>(to);
        Q_ASSERT_X(a && b, "AttachEnterOrder", qPrintable(from + QLatin1String(" -> ") + to));
        // Only pairs whose two controls both exist are wired; a later pair with the same source
        // replaces the earlier one.
        if (a && b)
            next.insert(a, b);
    }
    // One filter per call, owned by the window and installed on each source field.
    auto *filter = new EnterOrder(window, next);
    for (QObject *from : next.keys())
        from->installEventFilter(filter);
}

void AttachHighlights(QWidget *window, const QStringList &roles)
{
    for (const QString &role : roles) {
        QWidget *field = window->findChild<QWidget *>(QLatin1String("txt") + role);
        Q_ASSERT_X(field, "AttachHighlights", qPrintable(role));
        if (!field)
            continue;
        auto *frame = window->findChild<QFrame *>(QLatin1String("eff") + role);
        // A form with no eff frame for a field gets one made under the field's parent, so place()
        // can position it.
        if (!frame) {
            frame = new QFrame(field->parentWidget());
            frame->setObjectName(QLatin1String("eff") + role);
        }
        frame->setStyleSheet(
            QStringLiteral("QFrame { background: #FFFF00; border: 2px solid qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                           " stop:0 #FFFF00, stop:1 #FFFFFF); border-radius: 3px; }"));
        frame->hide();
        auto *highlight = new Highlight(field, frame);
        field->installEventFilter(highlight);
        // Placed at once, since the field may not move or resize before it first takes the focus.
        highlight->place();
    }
}

void AttachDigitsOnly(QLineEdit *field, QWidget *enterTarget, bool tabPasses)
{
    // The key filter handles typing and Enter; the validator covers paste, drop and any other
    // route.
    field->installEventFilter(new DigitsOnly(field, enterTarget, tabPasses));
    field->setValidator(new DigitsValidator(field));
}

void AttachPlateUpperCase(QLineEdit *field)
{
    // textEdited fires for user edits and not for setText, so the correction below does not set
    // itself off again.
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString &text) {
        const QString plate = UpperAZ(Trim(text));
        // Text that is already trimmed and upper-case is left alone, cursor included.
        if (plate == text)
            return;
        // Keep the cursor where it was, less the blanks removed before it.
        const int cursor = field->cursorPosition();
        // The cursor's new position: the appended x keeps Trim from cutting blanks at the end of
        // the left part and is then taken off the count; e.g. "  ab" with the cursor at 4 gives
        // "abx", 3 - 1 = 2, right after "ab", when Trim drops the two leading blanks.
        const int removedBefore = int(Trim(text.left(cursor) + QLatin1Char('x')).size()) - 1;
        field->setText(plate);
        field->setCursorPosition(std::clamp(removedBefore, 0, int(plate.size())));
    });
}

void AttachDatePickerField(QLineEdit *field, std::function<void()> openPicker)
{
    // Read-only, so the text changes only through the key filter and the picker.
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignCenter);
    field->installEventFilter(new DatePickerKeys(field, std::move(openPicker)));
}

void AttachStatusHints(QWidget *window, QLabel *status, const NamePairs &hints, const QStringList &background)
{
    QHash<QString, QString> hintOf;
    for (const auto &[name, hint] : hints) {
        QWidget *control = window->findChild<QWidget *>(name);
        Q_ASSERT_X(control, "AttachStatusHints", qPrintable(name));
        // The hint is recorded by name even when no control was found, since hover matching is by
        // name.
        hintOf.insert(name, hint);
        // A picture that acts as a button says what it does.
        if (control && control->accessibleName().isEmpty() && qobject_cast<ClickableLabel *>(control))
            control->setAccessibleName(hint);
        if (control)
            control->setAccessibleDescription(hint);
    }
    // Background names become a set, so looking one up while hovering is quick.
    auto *filter = new StatusHints(window, status, hintOf, QSet<QString>(background.begin(), background.end()));
    window->setMouseTracking(true);
    window->installEventFilter(filter);
    // Tracking and the filter go on the children present now; a child added later shows no hint.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        child->setMouseTracking(true);
        child->installEventFilter(filter);
    }
}

void AttachAccessibleNames(QWidget *window, const NamePairs &labelOfEdit, const NamePairs &pictureNames)
{
    for (const auto &[labelName, editName] : labelOfEdit) {
        auto *label = window->findChild<QLabel *>(labelName);
        QWidget *edit = window->findChild<QWidget *>(editName);
        Q_ASSERT_X(label && edit, "AttachAccessibleNames", qPrintable(labelName + QLatin1String(" -> ") + editName));
        // With the label as buddy, its mnemonic moves the focus to the field, and accessibility
        // tools take the field's name from the label.
        if (label && edit)
            label->setBuddy(edit);
    }
    for (const auto &[name, text] : pictureNames) {
        QWidget *picture = window->findChild<QWidget *>(name);
        Q_ASSERT_X(picture, "AttachAccessibleNames", qPrintable(name));
        if (picture)
            picture->setAccessibleName(text);
    }
}

void MakeFixedWindow(QWidget *window)
{
    // A dialog with only a title bar: no minimise, maximise or close button; HandOver shows such a
    // window without maximising it.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->adjustSize();
    // Sized to its contents first, then fixed at the larger of hint and current size, so a form
    // laid out larger than its hint is not shrunk.
    window->setFixedSize(window->sizeHint().expandedTo(window->size()));
}

void CenterWindow(QWidget *window, QWidget *owner)
{
    QRect area;
    // A hidden owner counts as absent; with neither owner nor screen, the window stays where it
    // is.
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (!area.isValid())
        return;
    QRect frame = window->frameGeometry();
    // The frame rectangle, title bar included, is centred, so the whole window sits in the middle
    // of the area.
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

QString ControlText(const QWidget *control)
{
    // The control kinds are tried in turn; any other kind, or null, reads as an empty text.
    if (auto *line = qobject_cast<const QLineEdit *>(control))
        return line->text();
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (auto *rich = qobject_cast<const QTextEdit *>(control))
        return rich->toPlainText();
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    return {};
}

void SetControlText(QWidget *control, const QString &text)
{
    // Other kinds are left unchanged; for a combo, setCurrentText selects a matching item, or sets
    // the edit text when the combo is editable.
    if (auto *line = qobject_cast<QLineEdit *>(control))
        line->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->setPlainText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(control))
        rich->setPlainText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->setCurrentText(text);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
}

void SetControlMaxLength(QWidget *control, int length)
{
    // Only line edits and editable combos take a limit; other controls are ignored.
    if (auto *line = qobject_cast<QLineEdit *>(control))
        line->setMaxLength(length);
    else if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        combo->lineEdit()->setMaxLength(length);
}

QWidget *FieldControl(const QWidget *window, const char *fieldName)
{
    // Null when the window has no control named "txt" plus the field name; AttachHighlights finds
    // fields by the same rule.
    return window->findChild<QWidget *>(QLatin1String("txt") + QLatin1String(fieldName));
}
