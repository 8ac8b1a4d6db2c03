#pragma once
// The dialog that checks an identifier typed or handed in from a vehicle card
// (a fiscal code, a VAT number): Controlla tells whether it is right, then the
// dialog closes; a text of the wrong length is told and the dialog stays open
// on the field. Each check gives its texts, its field and its verdict.
#include "gui/kit/Dialogs.h"

#include <QDialog>
#include <memory>

namespace Ui {
class IdentifierCheckDialog;
}
class QLineEdit;
class QPushButton;

class IdentifierCheckDialog : public QDialog
{
    Q_OBJECT
public:
    ~IdentifierCheckDialog() override;

protected:
    // What sets one check's dialog apart.
    struct Kind {
        QString windowName; // object name of the dialog
        QString title;      // window caption
        QString prompt;     // the line above the field
        QString fieldName;  // object name of the field
        int fieldWidth;     // in pixels
        int length;         // characters of a whole identifier, the field's capacity
        QString lengthWarning;
    };
    struct Verdict {
        MessageKind kind;
        QString text;
    };

    IdentifierCheckDialog(QWidget *parent, const Kind &kind);

    // The text to check, shown whole as given (the capacity limits typing
    // only) and not normalised until the user types.
    void SetText(const QString &text);
    QLineEdit *Field() const;
    QPushButton *CheckButton() const;
    // What is told of an upper-cased text of the right length.
    virtual Verdict Check(const QString &text) const = 0;

    void showEvent(QShowEvent *event) override;

private:
    void btnControllaClick();

    std::unique_ptr<Ui::IdentifierCheckDialog> ui;
    int m_length;
    QString m_lengthWarning;
};
