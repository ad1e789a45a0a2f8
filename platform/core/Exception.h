#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The platform's error: a message for the user. Handlers let it travel up to
// TApplication's default error display; the business service turns it into an error text.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A value that cannot be converted to the asked type ("abc" as integer, an array as text).
class EVariantError : public Exception {
public:
    using Exception::Exception;
};

// A text that does not read as the asked number or date.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
