#pragma once
#include <QDialog>

class QLineEdit;

// Edits the expression of one watch.
class TWatchPropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TWatchPropertiesDialog(QWidget *owner = nullptr);

    QLineEdit *edExpression = nullptr;

    // Shows the dialog modally with expression; on OK with a non-blank
    // expression, expression takes it and the answer is true.
    bool Execute(QString &expression);
};
