#pragma once
// A session bus of the test's own with no desktop portal on it, and a portal that can
// be put there and told how to answer: the ways a screenshot request can end, without
// a desktop.

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>

// A dbus-daemon that activates nothing, so no real portal can start on it.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the bus runs; else why not (to skip with).
    const QString& missing() const { return missing_; }
    // A new connection to the bus under a name of the test's choice.
    QDBusConnection connect(const QString& name) const;

private:
    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
    QString missing_;
};

// The portal's object, answering Screenshot calls as told.
class FakePortal : public QDBusVirtualObject {
public:
    struct Answer {
        bool offersScreenshot = true;
        bool answers = true; // false: replies to the call, never sends the Response
        uint code = 0; // the Response code
        QString uri; // the "uri" of the results; empty: none
        // Run before the Response goes out (writes the file the uri names).
        std::function<void()> beforeResponse;

        static Answer withCode(uint code) { return {true, true, code, {}, {}}; }
        static Answer file(QString uri, std::function<void()> before = {}) { return {true, true, 0, uri, before}; }
        static Answer noScreenshot() { return {false, true, 0, {}, {}}; }
        static Answer never(QString uri = {}, std::function<void()> before = {})
        {
            return {true, false, 0, uri, before};
        }
    };

    // Takes the portal's name on the bus through a connection of its own.
    FakePortal(const PrivateBus& bus, Answer answer);
    ~FakePortal() override;

    int requests() const { return requests_; }
    QVariantMap lastOptions() const { return lastOptions_; }
    QString lastRequestPath() const { return lastRequestPath_; }
    // Sends the Response now to the last request (for an answer that comes late).
    void respondNow();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusConnection connection_;
    Answer answer_;
    int requests_ = 0;
    QVariantMap lastOptions_;
    QString lastRequestPath_;
};
