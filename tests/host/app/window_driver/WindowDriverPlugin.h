#pragma once

#include <QGenericPlugin>

// The plugin entry: QGuiApplication creates the driver (WindowDriver.h) from
// QT_QPA_GENERIC_PLUGINS=qewindowdriver:SOCKET and deletes it when the application goes.
class WindowDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "window_driver.json")
public:
    QObject* create(const QString& key, const QString& socketPath) override;
};
