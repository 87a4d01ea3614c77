/*
 * A modal dialog with one line edit for a watch expression: Execute fills it in, runs the dialog
 * and hands back the trimmed text, only on OK and only when that text is not blank.
 */
#include "retrieval/TWatchPropertiesDialog.h"

#include "kit/DialogButtons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TWatchPropertiesDialog::TWatchPropertiesDialog(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmWatchProperties"));
    setWindowTitle(QStringLiteral("Überwachter Ausdruck"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edExpression = new QLineEdit(this);
    edExpression->setObjectName(QStringLiteral("edExpression"));
    edExpression->setMinimumWidth(260);
    form->addRow(QStringLiteral("&Ausdruck:"), edExpression);
    layout->addLayout(form);
    auto *buttons = OkCancelButtons(this);
    layout->addWidget(buttons);
}

bool TWatchPropertiesDialog::Execute(QString &expression)
{
    edExpression->setText(expression);
    // The text is selected, so typing replaces the old expression.
    edExpression->selectAll();
    if (exec() != QDialog::Accepted)
        return false;
    // Blanks at both ends are dropped, so "  x  " comes back as "x".
    const QString text = edExpression->text().trimmed();
    // A blank expression would show as a watch that can never give a value.
    if (text.isEmpty())
        return false;
    expression = text;
    return true;
}
