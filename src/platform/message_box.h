#pragma once
// Modal message boxes with one OK button, behind an interface that tests answer.

#include <QString>

class QWidget;

namespace tl {

enum class MsgIcon { None, Information, Critical };

inline const QString kProgramTitle = QStringLiteral("Tempolite");

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // Returns when the user has closed the box. "\r\n" breaks lines. An empty title shows the program's title.
    virtual void Show(const QString& text, MsgIcon icon, const QString& title = {}) = 0;
};

class QtMessageBox final : public IMessageBox {
public:
    void Show(const QString& text, MsgIcon icon, const QString& title = {}) override;
};

} // namespace tl
