// A Qt plugin that the idle benchmark loads into the real clock to learn when its main window paints: it appends the
// wall time (ms since the epoch) of each paint of the window titled "Main" to a file, one a line, so that
// bench/window/idle_cpu.sh can tell how long after each wall-clock second its face reaches the screen. The clock has
// no code for it; Qt loads the plugin at start-up when told:
//   QT_PLUGIN_PATH=<build>/bench/plugins QT_QPA_GENERIC_PLUGINS=tempolitepaintlog:<log file> <build>/tempolite
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QWidget>

namespace {

class PaintLog final : public QObject {
public:
    explicit PaintLog(const QString& path) : m_file(path) {
        if (m_file.open(QIODevice::WriteOnly | QIODevice::Append)) qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->windowTitle() == QLatin1String("Main")) {
            m_file.write(QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\n');
            m_file.flush();
        }
        return false;
    }

private:
    QFile m_file;
};

} // namespace

class PaintLogPlugin final : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "paint_log_plugin.json")
public:
    QObject* create(const QString& key, const QString& logFile) override {
        if (key.compare(QLatin1String("tempolitepaintlog"), Qt::CaseInsensitive) != 0 || logFile.isEmpty())
            return nullptr;
        return new PaintLog(logFile);
    }
};

#include "paint_log_plugin.moc"
