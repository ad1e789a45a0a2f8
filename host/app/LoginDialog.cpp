/*
 * Builds the login form and hands out what was typed, leaving the verdict to the caller. Both
 * buttons merely close the dialog as accepted or rejected. The fields keep their text, so the
 * caller can read them afterwards, set an error, clear the password and run the same dialog again.
 */
#include "app/LoginDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LoginDialog::LoginDialog(const QString& databaseName, QWidget* parent)
    : QDialog(parent), m_user(new QLineEdit(this)), m_password(new QLineEdit(this)), m_error(new QLabel(this))
{
    setObjectName(u"qeLoginDialog"_s);
    setWindowTitle(u"登录"_s);

    m_user->setObjectName(u"edtUser"_s);
    m_password->setObjectName(u"edtPassword"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_error->setObjectName(u"lblError"_s);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(u"color: red"_s);
    m_error->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for the longest reason from the start, so that a failed try does not resize the dialog.
    constexpr int errorLines = 3;
    // At a line spacing of 17 pixels this gives 51.
    m_error->setFixedHeight(m_error->fontMetrics().lineSpacing() * errorLines);

    auto* database = new QLabel(databaseName, this);
    database->setObjectName(u"lblDatabase"_s);
    database->setTextFormat(Qt::PlainText);

    auto* form = new QFormLayout;
    form->addRow(u"数据库"_s, database);
    form->addRow(u"操作员"_s, m_user);
    form->addRow(u"密码"_s, m_password);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"登录"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"取消"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_error);
    layout->addWidget(buttons);
    constexpr int minimumWidth = 360;
    // Has to follow the filling of the layout, as sizeHint depends on it. A hint 300 wide becomes
    // 360, one of 400 stays.
    setFixedSize(qMax(sizeHint().width(), minimumWidth), sizeHint().height());
}

// Surrounding blanks are dropped, so a name of blanks alone comes back empty.
QString LoginDialog::operatorName() const
{
    return m_user->text().trimmed();
}

// Focus goes to the password, since the name is already filled in.
void LoginDialog::setOperatorName(const QString& name)
{
    m_user->setText(name);
    m_password->setFocus();
}

// Not trimmed as the name is: blanks count as part of the password.
QString LoginDialog::password() const
{
    return m_password->text();
}

void LoginDialog::clearPassword()
{
    m_password->clear();
}

void LoginDialog::setErrorText(const QString& text)
{
    m_error->setText(text);
}
