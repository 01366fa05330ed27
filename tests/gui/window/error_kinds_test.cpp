// The kind of an error as it reaches a handler. Code treats some failures apart by
// their kind (a cancelled screenshot is a note, a metafile's own fault is kept with
// its drawing), so the kind must survive every layer an error passes through.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <functional>
#include <gtest/gtest.h>

#include "drawing/graphic_drawing.h"
#include "drawing/metafile_render.h"
#include "screen/screen_portal.h"
#include "support/form_fixture.h"
#include "support/portal_fake.h"
#include "support/temp_folder.h"
#include "window/error_display.h"

using hexopal::ErrorKind;

namespace {

// The kind of the error that ends the handler, or none when it ends well.
std::optional<ErrorKind> kindReachingHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const HandlerError& error) {
        return error.error().kind;
    }
    return std::nullopt;
}

QString script(const TempFolder& folder, const char* name, const char* body)
{
    const QString program = QString::fromStdString(folder.file(name));
    QFile file(program);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("#!/bin/sh\n") + body);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return program;
}

// Metafile bytes no other test draws, so no kept drawing answers for the helper.
hexopal::Graphic unseenMetafile()
{
    static std::uint8_t distinct = 0;
    return hexopal::Graphic{hexopal::GraphicFormat::Emf, {0xEF, ++distinct, 0x4B}, 10, 10};
}

} // namespace

using ErrorKinds = FormTest;

TEST_F(ErrorKinds, EachFailureReachesTheHandlerWithItsKind)
{
    TempFolder folder;
    const std::string notAMetafile = folder.write("damaged.wmf", std::vector<std::uint8_t>{1, 2, 3, 4});
    const QString crashes = script(folder, "crashes", "kill -SEGV $$\n");
    const QString missing = QString::fromStdString(folder.file("no-helper"));
    const auto drawWith = [](const QString& helper) {
        return [helper] {
            const MetafileHelper previous = setMetafileHelper({helper, 2000});
            hexopal::Graphic metafile = unseenMetafile();
            const hexopal::Status drawn = checkGraphicDrawable(metafile);
            setMetafileHelper(previous);
            unwrap(drawn);
        };
    };
    const struct {
        const char* name;
        std::function<void()> handler;
        std::optional<ErrorKind> kind;
    } cases[] = {
        {"a metafile that fails its check", [&] { form->OpenPictureFile(QString::fromStdString(notAMetafile)); },
         ErrorKind::MetafileNotValid},
        {"a metafile the helper crashes on", drawWith(crashes), ErrorKind::MetafileNotValid},
        {"no helper to draw with", drawWith(missing), ErrorKind::Plain},
        {"a file that is not there", [&] { form->OpenPictureFile(QString::fromStdString(folder.file("none.bmp"))); },
         ErrorKind::Plain},
        {"a press on an icon",
         [&] {
             form->picture().replace(hexopal::Graphic{hexopal::GraphicFormat::Icon, {0, 0, 1, 0}, 16, 16});
             form->Image1MouseDown(Qt::LeftButton, {}, 1, 1);
         },
         ErrorKind::Plain},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kindReachingHandler(c.handler), c.kind) << c.name;
}

// The desktop portal's answers, on a private bus: only the user's no is a cancel.
TEST(ErrorKindsOfThePortal, OnlyTheUsersNoIsACancel)
{
    PrivateBus bus;
    if (!bus.missing().isEmpty())
        GTEST_SKIP() << bus.missing().toStdString();
    const QString client = bus.connect(QStringLiteral("client")).name();
    hexopal::Bitmap buffer = hexopal::Bitmap::create(1024, 768, hexopal::PixelFormat::Bits24).value();
    const struct {
        const char* name;
        FakePortal::Answer answer;
        ErrorKind kind;
    } cases[] = {
        {"cancelled by the user", FakePortal::Answer::withCode(1), ErrorKind::Cancelled},
        {"refused", FakePortal::Answer::withCode(2), ErrorKind::Plain},
        {"no screenshot file", FakePortal::Answer::withCode(0), ErrorKind::Plain},
    };
    // A "cancelled" is the user's only where the Pictures folder exists: without one,
    // KDE's portal answers so for want of a place to save. The folder is made for the
    // check, and removed after it if it was not there.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    ASSERT_FALSE(pictures.isEmpty());
    const bool madePictures = !QFileInfo(pictures).isDir() && QDir().mkpath(pictures);
    ASSERT_TRUE(QFileInfo(pictures).isDir());
    for (const auto& c : cases) {
        const FakePortal portal(bus, c.answer);
        PortalScreen screen(client, std::chrono::seconds(10));
        EXPECT_EQ(kindReachingHandler([&] { unwrap(screen.grab(buffer)); }), c.kind) << c.name;
    }
    if (madePictures) {
        QDir().rmdir(pictures);
        const FakePortal portal(bus, FakePortal::Answer::withCode(1));
        PortalScreen screen(client, std::chrono::seconds(10));
        EXPECT_EQ(kindReachingHandler([&] { unwrap(screen.grab(buffer)); }), ErrorKind::Plain)
            << "cancelled without a Pictures folder";
    }
    QDBusConnection::disconnectFromBus(client);
}
