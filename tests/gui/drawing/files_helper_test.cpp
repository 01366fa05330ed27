// The metafile helper's outcomes: a crash, a hang or a refusal makes the metafile
// "not valid"; a helper that cannot draw at all (missing, not executable, a library
// or the fonts missing, ending without a drawing) says what is missing instead. The
// program goes on either way. Shell scripts stand in for the helper.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "drawing/graphic_drawing.h"
#include "drawing/metafile_render.h"
#include "formats/metafile_helper_exit.h"
#include "support/temp_folder.h"

namespace {

const QString kNotValid = QStringLiteral("Metafile is not valid");
const QString kNotRunnable = QStringLiteral(
    "Cannot draw metafiles: the helper program %1 is missing or is not executable");
const QString kEndedAtOnce = QStringLiteral(
    "Cannot draw metafiles: the helper program %1 ended without a drawing (exit code %2)");

#define SMALL_SVG_ECHO                                                                                                 \
    "echo '<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" "                   \
    "height=\"10\"/></svg>'\n"

struct Behaviour {
    const char* name;
    const char* script; // nullptr: no program at that path
    QString message; // empty when it draws; %1 is the program
    bool executable = true;
};

const Behaviour kBehaviours[] = {
    {"draws", "cat >/dev/null; " SMALL_SVG_ECHO, {}},
    // The file's fault: the libraries are not safe against damaged files.
    {"crashes", "kill -SEGV $$\n", kNotValid},
    {"hangs", "sleep 30; " SMALL_SVG_ECHO, kNotValid}, // would draw, but long after the limit
    {"refuses", "cat >/dev/null; exit 65\n", kNotValid},
    {"writes no SVG", "cat >/dev/null; echo 'not a drawing'\n", kNotValid},
    // The helper's fault.
    {"does not exist", nullptr, kNotRunnable},
    {"is not executable", "cat >/dev/null; " SMALL_SVG_ECHO, kNotRunnable, false},
    {"exits at once", "exit 1\n", kEndedAtOnce.arg(QStringLiteral("%1"), QStringLiteral("1"))},
    {"exits at once without a word", "exit 0\n", kEndedAtOnce.arg(QStringLiteral("%1"), QStringLiteral("0"))},
    {"writes nothing", "cat >/dev/null\n", kEndedAtOnce.arg(QStringLiteral("%1"), QStringLiteral("0"))},
    // As the dynamic loader ends a program whose library is missing.
    {"lacks a library",
     "echo \"$0: error while loading shared libraries: libwmf-0.2.so.7: cannot open shared object file: "
     "No such file or directory\" >&2; exit 127\n",
     QStringLiteral("Cannot draw metafiles: the library libwmf-0.2.so.7, which the helper program %1 needs, is missing "
                    "or cannot be loaded")},
    {"finds no fonts", "cat >/dev/null; exit 72\n",
     QStringLiteral("Cannot draw Windows metafiles: the fonts for their text are missing "
                    "(the URW base fonts, package fonts-urw-base35)")},
    {"has a library that draws nothing", "cat >/dev/null; exit 70\n",
     QStringLiteral(
         "Cannot draw Windows metafiles: the drawing library libwmf of the helper program %1 draws nothing")},
};

static_assert(static_cast<int>(hexopal::HelperExit::NotValid) == 65);
static_assert(static_cast<int>(hexopal::HelperExit::LibraryCannotDraw) == 70);
static_assert(static_cast<int>(hexopal::HelperExit::FontsMissing) == 72);

QString writeScript(const TempFolder& folder, const Behaviour& b)
{
    const QString program = QString::fromStdString(folder.file(b.name));
    if (b.script == nullptr)
        return program;
    QFile script(program);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QByteArray("#!/bin/sh\n") + b.script);
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner
                          | (b.executable ? QFile::ExeOwner : QFile::Permissions()));
    return program;
}

// Bytes never drawn before, so no earlier drawing is found again.
hexopal::Graphic freshMetafile()
{
    static std::uint8_t distinct = 0;
    return hexopal::Graphic{hexopal::GraphicFormat::Emf, {0xEE, ++distinct, 0x5A}, 10, 10};
}

hexopal::Status checkWith(const QString& program, hexopal::Graphic& metafile, int timeLimitMs = 300)
{
    const MetafileHelper previous = setMetafileHelper({program, timeLimitMs});
    const hexopal::Status status = checkGraphicDrawable(metafile);
    setMetafileHelper(previous);
    return status;
}

} // namespace

TEST(FilesHelper, EachOutcomeOfTheHelperGivesItsTrueCause)
{
    TempFolder folder;
    for (const Behaviour& b : kBehaviours) {
        const QString program = writeScript(folder, b);
        hexopal::Graphic metafile = freshMetafile();
        const hexopal::Status status = checkWith(program, metafile);
        EXPECT_EQ(status.ok(), b.message.isEmpty()) << b.name;
        if (!status.ok()) {
            EXPECT_EQ(QString::fromStdString(status.error().message), QString(b.message).replace("%1", program))
                << b.name;
        }
    }
}

TEST(FilesHelper, AHelperMendedWhileTheProgramRunsDrawsTheSameMetafile)
{
    TempFolder folder;
    const QString missing = QString::fromStdString(folder.file("not yet installed"));
    hexopal::Graphic metafile = freshMetafile();
    ASSERT_FALSE(checkWith(missing, metafile).ok());
    // Neither the failure of the missing helper nor anything else was kept for these bytes.
    const QString drawing = writeScript(folder, kBehaviours[0]);
    EXPECT_TRUE(checkWith(drawing, metafile).ok());
    // Saving as a Windows metafile draws with the helper too, and says so when it cannot.
    const hexopal::Graphic other = freshMetafile();
    const MetafileHelper previous = setMetafileHelper({missing, 300});
    const hexopal::Result<hexopal::Bitmap> drawn = rasteriseGraphic(other);
    setMetafileHelper(previous);
    ASSERT_FALSE(drawn.ok());
    EXPECT_EQ(QString::fromStdString(drawn.error().message), QString(kNotRunnable).replace("%1", missing));
}

namespace {

// The real helper, run in a mount namespace of its own after the mount command, so
// that it meets a system where something it needs was never installed; empty when
// no such namespace can be made here.
QString realHelperAfter(const TempFolder& folder, const QString& mount)
{
    if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")}) != 0)
        return {};
    const QString program = QString::fromStdString(folder.file("real helper"));
    QFile script(program);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write("#!/bin/sh\nexec unshare -rm sh -c '" + mount.toUtf8()
                 + " && exec \"$0\" \"$@\"' " HEXOPAL_BINARY_DIR "/hexopal-metafile-render \"$@\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return program;
}

hexopal::Graphic metafileFrom(const QString& name, hexopal::GraphicFormat format)
{
    QFile file(name);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    return hexopal::Graphic{format, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), 100, 100};
}

// Where the dynamic loader finds a library of the real helper, from ldd.
QString libraryPath(const QString& name)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(HEXOPAL_BINARY_DIR "/hexopal-metafile-render")});
    ldd.waitForFinished();
    const QRegularExpression line(QRegularExpression::escape(name) + QStringLiteral(" => (\\S+)"));
    return line.match(QString::fromLocal8Bit(ldd.readAllStandardOutput())).captured(1);
}

const QString kWmf = QStringLiteral(HEXOPAL_SHARED_DIR "/metafiles/wmf/text.wmf");
const QString kEmf = QStringLiteral(HEXOPAL_SHARED_DIR "/metafiles/emf/drawing.emf");

} // namespace

// With the folder of its library's fonts hidden, as where the fonts were never
// installed: Windows metafiles cannot be drawn and the message says why; enhanced
// metafiles, drawn by the other library, still are.
TEST(FilesHelper, RealHelperWithoutItsFontsSaysSoAndStillDrawsEnhancedMetafiles)
{
    const QString fonts = QStringLiteral("/usr/share/fonts/type1/urw-base35");
    if (!QFile::exists(kWmf) || !QFile::exists(kEmf) || !QFile::exists(fonts))
        GTEST_SKIP() << "no shared metafiles, or the fonts are not where libwmf looks";
    TempFolder folder;
    const QString program = realHelperAfter(folder, QStringLiteral("mount -t tmpfs none ") + fonts);
    if (program.isEmpty())
        GTEST_SKIP() << "no mount namespace can be made here";
    hexopal::Graphic text = metafileFrom(kWmf, hexopal::GraphicFormat::Wmf);
    text.bytes.push_back(0); // bytes of their own, so that no drawing of them is kept from before
    const hexopal::Status status = checkWith(program, text, 10000);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().message,
              "Cannot draw Windows metafiles: the fonts for their text are missing "
              "(the URW base fonts, package fonts-urw-base35)");
    hexopal::Graphic drawing = metafileFrom(kEmf, hexopal::GraphicFormat::Emf);
    drawing.bytes.push_back(1);
    EXPECT_TRUE(checkWith(program, drawing, 10000).ok());
}

// With its Windows metafile library spoilt (an empty file in its place), the helper
// cannot start at all: the message names the library.
TEST(FilesHelper, RealHelperWhoseLibraryCannotBeLoadedNamesIt)
{
    const QString library = libraryPath(QStringLiteral("libwmf-0.2.so.7"));
    if (!QFile::exists(kEmf) || library.isEmpty())
        GTEST_SKIP() << "no shared metafiles, or the helper does not load libwmf-0.2.so.7";
    TempFolder folder;
    const QString empty = QString::fromStdString(folder.write("empty", {}));
    const QString program = realHelperAfter(folder, QStringLiteral("mount --bind \"") + empty + "\" " + library);
    if (program.isEmpty())
        GTEST_SKIP() << "no mount namespace can be made here";
    hexopal::Graphic drawing = metafileFrom(kEmf, hexopal::GraphicFormat::Emf);
    drawing.bytes.push_back(0); // bytes of their own, so that no drawing of them is kept from before
    const hexopal::Status status = checkWith(program, drawing, 10000);
    ASSERT_FALSE(status.ok());
    // The loader names the library as it found it, here by its full path.
    EXPECT_EQ(QString::fromStdString(status.error().message),
              QStringLiteral("Cannot draw metafiles: the library %1, which the helper program %2 needs, is missing "
                             "or cannot be loaded")
                  .arg(library, program));
}
