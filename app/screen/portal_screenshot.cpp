#include "screen/portal_screenshot.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <optional>
#include <string>

#include "base/error_text.h"
#include "base/messages.h"
#include "screen/screenshot_file.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// The portal names the request object after the caller's unique bus name and our token,
// so the answer can be listened for before the request is sent.
QString requestPath(const QDBusConnection& bus, const QString& token)
{
    QString sender = bus.baseService();
    sender.remove(QLatin1Char(':')).replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') + token;
}

QString newToken()
{
    static unsigned count = 0;
    return QStringLiteral("hexopal_%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
}

hexopal::Error callError(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
        return hexopal::makeError(hexopal::kNoPortal);
    case QDBusError::NoReply:
    case QDBusError::Timeout:
        return hexopal::makeError(hexopal::kPortalTooSlow);
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownObject:
        return hexopal::makeError(hexopal::kNoScreenshotPortal);
    default:
        if (error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
            return hexopal::makeError(hexopal::kNoPortal);
        return hexopal::makeError(hexopal::formatMessage(hexopal::kPortalFailed, error.message().toStdString()));
    }
}

// The portal's backends answer "cancelled" also when they cannot save the picture: KDE's
// saves into the Pictures folder and gives up without one. No user's cancel then.
hexopal::Error cancelled()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && !QFileInfo(pictures).isDir())
        return hexopal::makeError(
            hexopal::formatMessage(hexopal::kScreenshotNoPictures, QFile::encodeName(pictures).toStdString()));
    return hexopal::makeError(hexopal::kScreenshotCancelled, hexopal::ErrorKind::Cancelled);
}

// Whether the permission store keeps a Deny of screenshots for programs outside a
// sandbox (app id ""), as GNOME's question leaves it: then every request is refused at
// once, and only a change of the store allows them again.
bool screenshotsDenied(const QDBusConnection& bus)
{
    QDBusMessage lookup = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
                                                         QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
                                                         QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
                                                         QStringLiteral("Lookup"));
    lookup << QStringLiteral("screenshot") << QStringLiteral("screenshot");
    constexpr int kLookupLimitMs = 2000;
    const QDBusMessage reply = bus.call(lookup, QDBus::Block, kLookupLimitMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // a{sas}: each app id with its answers.
    const QDBusArgument table = reply.arguments().constFirst().value<QDBusArgument>();
    QMap<QString, QStringList> apps;
    table >> apps;
    return apps.value(QString()).contains(QStringLiteral("no"));
}

hexopal::Error refused(const QDBusConnection& bus)
{
    return hexopal::makeError(screenshotsDenied(bus) ? hexopal::kScreenshotDenied : hexopal::kScreenshotRefused);
}

} // namespace

// The answer to one request, kept after a timeout so that a late file is removed.
class ScreenshotAnswer : public QObject {
    Q_OBJECT
public:
    ScreenshotAnswer(QDBusConnection bus, std::chrono::system_clock::time_point asked)
        : QObject(QCoreApplication::instance()), bus_(std::move(bus)), asked_(asked)
    { }

    bool listen(const QString& path)
    {
        if (!path_.isEmpty())
            bus_.disconnect(kService, path_, kRequest, QStringLiteral("Response"), this,
                            SLOT(onResponse(uint, QVariantMap)));
        path_ = path;
        return bus_.connect(kService, path_, kRequest, QStringLiteral("Response"), this,
                            SLOT(onResponse(uint, QVariantMap)));
    }
    const QString& path() const { return path_; }

    // Ends the wait with the outcome, unless it has ended already.
    void settle(hexopal::Result<QString> outcome)
    {
        if (!outcome_)
            outcome_ = std::move(outcome);
        emit settled();
    }
    const std::optional<hexopal::Result<QString>>& outcome() const { return outcome_; }

    // Nobody waits any more: the portal is asked to close the request, and a file that
    // still comes is removed.
    void abandon(std::chrono::milliseconds keepFor)
    {
        abandoned_ = true;
        bus_.send(QDBusMessage::createMethodCall(kService, path_, kRequest, QStringLiteral("Close")));
        QTimer::singleShot(keepFor, this, &QObject::deleteLater);
    }

signals:
    void settled();

public slots:
    void onResponse(uint code, const QVariantMap& results)
    {
        const QUrl uri(results.value(QStringLiteral("uri")).toString());
        if (abandoned_) {
            if (code == 0 && uri.isLocalFile())
                removeScreenshotFile(uri.toLocalFile(), asked_);
            deleteLater();
            return;
        }
        // 1: cancelled, by the user or by the backend itself; 2 (and anything else): refused.
        if (code == 1)
            settle(cancelled());
        else if (code != 0)
            settle(refused(bus_));
        else if (!uri.isLocalFile())
            settle(hexopal::makeError(hexopal::kNoScreenshotFile));
        else
            settle(uri.toLocalFile());
    }

private:
    QDBusConnection bus_;
    std::chrono::system_clock::time_point asked_;
    QString path_;
    std::optional<hexopal::Result<QString>> outcome_;
    bool abandoned_ = false;
};

hexopal::Result<PortalScreenshot> requestScreenshot(const QDBusConnection& bus, std::chrono::milliseconds limit)
{
    if (!bus.isConnected() || !QCoreApplication::instance())
        return hexopal::makeError(hexopal::kNoPortal);
    const auto asked = std::chrono::system_clock::now();
    const QString token = newToken();
    auto* answer = new ScreenshotAnswer(bus, asked);
    // Listening first: the answer may come before the reply to the call.
    if (!answer->listen(requestPath(bus, token))) {
        delete answer;
        return hexopal::makeError(hexopal::kNoPortal);
    }

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, kScreenshot, QStringLiteral("Screenshot"));
    call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}, {QStringLiteral("interactive"), false}};
    // The portal replies at once and answers later; the wait below ends first.
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, static_cast<int>(limit.count()) + 1000));
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, answer, [answer, &watcher] {
        const QDBusPendingReply<QDBusObjectPath> reply = watcher;
        if (reply.isError())
            answer->settle(callError(reply.error()));
        else if (reply.value().path() != answer->path())
            answer->listen(reply.value().path()); // a portal that names requests its own way
    });

    QEventLoop loop;
    QObject::connect(answer, &ScreenshotAnswer::settled, &loop, &QEventLoop::quit);
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    if (!answer->outcome())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!answer->outcome()) {
        answer->abandon(limit);
        return hexopal::makeError(hexopal::formatMessage(
            hexopal::kPortalUnanswered, std::to_string(std::chrono::ceil<std::chrono::seconds>(limit).count())));
    }
    hexopal::Result<QString> outcome = *answer->outcome();
    delete answer;
    if (!outcome)
        return outcome.error();
    return PortalScreenshot{outcome.value(), asked};
}

#include "portal_screenshot.moc"
