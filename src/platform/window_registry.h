#pragma once
// Every window of the program exists at most once. Touching a window that does not exist creates it hidden and runs
// its load step before the touch goes on; unloading discards it; closing every window walks them all, hidden ones
// included.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <typeindex>
#include <vector>

class QCloseEvent;

namespace tl {

class WindowRegistry;

// Base of every window: a load step, and unloading when it is closed by any means.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(WindowRegistry& registry, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~Form() override;
    // Runs once, right after creation, before the touch that created the window goes on.
    virtual void Load() {}
    // Discards the window now; the next touch makes a fresh one.
    void Unload();
    bool Unloading() const { return m_unloading; }

protected:
    void closeEvent(QCloseEvent* event) override;
    WindowRegistry& Registry() const { return *m_registry; }

private:
    QPointer<WindowRegistry> m_registry; // may go before a window whose deletion is still pending
    bool m_unloading = false;
};

class WindowRegistry final : public QObject {
    Q_OBJECT
public:
    ~WindowRegistry() override;
    // The window of type W, created hidden by make() and loaded when it does not exist yet.
    template <class W, class Make> W& Touch(Make&& make) {
        if (W* w = Find<W>()) return *w;
        W* w = make();
        Add(typeid(W), w);
        w->Load();
        return *w;
    }
    template <class W> W* Find() const { return static_cast<W*>(FindType(typeid(W))); }
    bool Exists(const Form* form) const;
    int Count() const;
    // Unloads every existing window, hidden ones included, newest first.
    void CloseAll();

Q_SIGNALS:
    // The last window is gone: the program ends.
    void AllClosed();

private:
    friend class Form;
    struct Entry {
        std::type_index type;
        QPointer<Form> form;
    };
    void Add(std::type_index type, Form* form);
    void Remove(const Form* form);
    Form* FindType(std::type_index type) const;
    std::vector<Entry> m_entries;
};

} // namespace tl
