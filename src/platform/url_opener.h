#pragma once
// Opening an address or a data file with the desktop's handler.

#include <QString>

namespace tl {

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // false with a reason and a number when opening could not even be attempted.
    virtual bool Open(const QString& target, QString* reason, int* number) = 0;
};

class DesktopUrlOpener final : public IUrlOpener {
public:
    bool Open(const QString& target, QString* reason, int* number) override;
};

} // namespace tl
