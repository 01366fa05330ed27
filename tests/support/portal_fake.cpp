#include "support/portal_fake.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Only what a bus needs to carry messages: no service folders, so nothing is activated.
constexpr char kBusConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

int busCount = 0;

} // namespace

PrivateBus::PrivateBus()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        missing_ = QStringLiteral("dbus-daemon is not installed (package dbus)");
        return;
    }
    QFile config(folder_.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly)
        || config.write(QString::fromLatin1(kBusConfig).arg(folder_.path()).toUtf8()) < 0) {
        missing_ = QStringLiteral("Cannot write the bus configuration");
        return;
    }
    config.close();
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(5000) || !daemon_.waitForReadyRead(5000)) {
        missing_ = QStringLiteral("dbus-daemon did not start: ") + daemon_.readAllStandardError();
        return;
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }
}

QDBusConnection PrivateBus::connect(const QString& name) const
{
    return QDBusConnection::connectToBus(address_, name + QString::number(++busCount));
}

FakePortal::FakePortal(const PrivateBus& bus, Answer answer)
    : connection_(bus.connect(QStringLiteral("fake-portal"))), answer_(std::move(answer))
{
    connection_.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), this);
    connection_.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

FakePortal::~FakePortal()
{
    connection_.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    connection_.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    QDBusConnection::disconnectFromBus(connection_.name());
}

QString FakePortal::introspect(const QString&) const { return {}; }

bool FakePortal::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (!answer_.offersScreenshot || message.interface() != QLatin1String("org.freedesktop.portal.Screenshot")
        || message.member() != QLatin1String("Screenshot") || message.arguments().size() != 2) {
        connection.send(message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such interface")));
        return true;
    }
    ++requests_;
    lastOptions_ = qdbus_cast<QVariantMap>(message.arguments().at(1));
    QString sender = message.service();
    sender.remove(QLatin1Char(':')).replace(QLatin1Char('.'), QLatin1Char('_'));
    lastRequestPath_ = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/')
        + lastOptions_.value(QStringLiteral("handle_token")).toString();
    connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(lastRequestPath_))));
    if (answer_.answers)
        QTimer::singleShot(0, this, [this] { respondNow(); });
    return true;
}

void FakePortal::respondNow()
{
    if (answer_.beforeResponse)
        answer_.beforeResponse();
    QVariantMap results;
    if (!answer_.uri.isEmpty())
        results.insert(QStringLiteral("uri"), answer_.uri);
    QDBusMessage response = QDBusMessage::createSignal(
        lastRequestPath_, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    response << answer_.code << results;
    connection_.send(response);
}
