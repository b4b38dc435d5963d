#pragma once
// The one error type of failed file and parse operations. Commands catch it at their
// boundary and show message() to the user.
#include <QString>
#include <stdexcept>

namespace pw {

class FileError : public std::runtime_error {
public:
    explicit FileError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace pw
