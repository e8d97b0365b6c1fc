#pragma once
// Ending the program at once, without running any further handler; tests record the call instead.

namespace tl {

class IProcess {
public:
    virtual ~IProcess() = default;
    virtual void EndNow(int status) = 0;
    // True once EndNow was called; code after such a call checks it, since a recording fake returns.
    virtual bool Ended() const = 0;
};

class RealProcess final : public IProcess {
public:
    void EndNow(int status) override;
    bool Ended() const override { return false; }
};

} // namespace tl
