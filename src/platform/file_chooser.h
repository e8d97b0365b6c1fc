#pragma once
// A file-open chooser in the manner of a common dialog control: a filter ("Description|pattern|..."), a file name
// that a show fills with the full name chosen (empty when the user cancels) and that the caller may clear. Tests
// answer it with a stand-in.

#include <QString>

class QWidget;

namespace tl {

class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    void SetFilter(const QString& filter) { m_filter = filter; }
    QString Filter() const { return m_filter; }
    void SetFileName(const QString& name) { m_fileName = name; }
    QString FileName() const { return m_fileName; }
    // Shows the chooser over parent and returns when it is closed; FileName() then holds the full name chosen, or
    // nothing when the user cancelled.
    virtual void ShowOpen(QWidget* parent) = 0;

protected:
    QString m_filter;
    QString m_fileName;
};

// "Wave Files (*.wav)|*.wav|All (*.*)|*.*" -> "Wave Files (*.wav) (*.wav);;All (*.*) (*.*)"; a pattern already
// named in its description is not repeated.
QString QtFilterOf(const QString& filter);

class QtFileChooser final : public IFileChooser {
public:
    void ShowOpen(QWidget* parent) override;
};

} // namespace tl
