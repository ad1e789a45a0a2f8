#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// Asks the operator for name and password (objectName "qeLoginDialog"). It checks nothing
// itself: the caller tries the login and opens it again with the reason when that fails. Its
// size is fixed, the reason's room included, so it stays put from one try to the next.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoginDialog(const QString& databaseName, QWidget* parent = nullptr);

    QString operatorName() const;
    void setOperatorName(const QString& name);
    QString password() const;
    void clearPassword();
    // Shown in red above the buttons, in up to three lines; empty shows nothing.
    void setErrorText(const QString& text);

private:
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLabel* m_error;
};
