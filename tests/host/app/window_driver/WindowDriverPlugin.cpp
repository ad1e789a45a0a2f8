// The plugin entry: QGuiApplication creates the driver from QT_QPA_GENERIC_PLUGINS and deletes it
// when the application goes.
#include "WindowDriver.h"

#include <QGenericPlugin>

class WindowDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "window_driver.json")
public:
    QObject* create(const QString& key, const QString& specification) override
    {
        return key.compare(QLatin1StringView("qewindowdriver"), Qt::CaseInsensitive) == 0
                   ? new WindowDriver(specification)
                   : nullptr;
    }
};

#include "WindowDriverPlugin.moc"
