#pragma once
// A control of a form shared by windows of one kind (the searches, the
// exports), found by the name every such form gives it; it must be there.
#include <QWidget>

template <class Control> Control *FormPart(const QWidget *form, const char *name)
{
    Control *control = form->findChild<Control *>(QLatin1String(name));
    Q_ASSERT_X(control, "FormPart", name);
    return control;
}
