#pragma once
// Ending the program at once, without running any further handler. Whoever calls EndNow returns straight after it,
// so a test's recording stand-in, which does return, sees nothing more happen.

namespace tl {

class IProcess {
public:
    virtual ~IProcess() = default;
    virtual void EndNow(int status) = 0;
};

class RealProcess final : public IProcess {
public:
    void EndNow(int status) override;
};

} // namespace tl
