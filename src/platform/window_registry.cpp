/*
 * Keeps type/window pairs. Touch adds each new Form through Add. A Form takes itself out through
 * Remove when it unloads or is destroyed, and Remove emits AllClosed once the list becomes empty.
 * QPointer entries read as null after deletion, so Remove also drops those.
 */
#include "platform/window_registry.h"

#include <QCloseEvent>

#include <algorithm>

namespace tl {

Form::Form(WindowRegistry& registry, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_registry(&registry) {}

Form::~Form() {
    // Covers a Form deleted without Unload. Removing a window that is not listed changes nothing.
    if (m_registry) m_registry->Remove(this);
}

void Form::Unload() {
    // Makes a second call do nothing, so removal and deleteLater happen once.
    if (m_unloading) return;
    m_unloading = true;
    hide();
    if (m_registry) m_registry->Remove(this);
    deleteLater();
}

void Form::closeEvent(QCloseEvent* event) {
    event->accept();
    Unload();
}

WindowRegistry::~WindowRegistry() {
    // Copies the pointers and empties the list first, so each Form's destructor calls Remove on an
    // empty list. Because before is 0 there, AllClosed is not emitted.
    std::vector<QPointer<Form>> forms;
    for (const Entry& e : m_entries)
        forms.push_back(e.form);
    m_entries.clear();
    for (const QPointer<Form>& f : forms)
        delete f.data();
}

void WindowRegistry::Add(std::type_index type, Form* form) {
    m_entries.push_back(Entry{type, form});
}

void WindowRegistry::Remove(const Form* form) {
    const auto before = m_entries.size();
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& e) { return e.form.isNull() || e.form == form; }),
                    m_entries.end());
    // Emits only when the list goes from non-empty to empty.
    if (before != 0 && m_entries.empty()) Q_EMIT AllClosed();
}

Form* WindowRegistry::FindType(std::type_index type) const {
    for (const Entry& e : m_entries)
        if (e.type == type && e.form && !e.form->Unloading()) return e.form;
    return nullptr;
}

bool WindowRegistry::Exists(const Form* form) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.form == form; });
}

int WindowRegistry::Count() const {
    return static_cast<int>(m_entries.size());
}

void WindowRegistry::CloseAll() {
    std::vector<QPointer<Form>> forms;
    // Copied newest first, because close leads to Unload and then Remove, which edits m_entries
    // during the walk.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        forms.push_back(it->form);
    for (const QPointer<Form>& f : forms)
        if (f) f->close();
}

} // namespace tl
