#include "drawing/metafile_render.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <initializer_list>
#include <utility>

#include "base/messages.h"
#include "formats/metafile_helper_exit.h"

namespace {

// Far more than any sound metafile gives, little enough to hold in memory.
constexpr qint64 kMaxSvgBytes = qint64{256} << 20;
// Enough of the helper's error output for the dynamic loader's one line.
constexpr qsizetype kMaxErrorBytes = 4096;

// Installed in the libexec folder beside the program's bin folder, or in the same
// folder; while developing, where it was built.
QString helperPath()
{
    const QString folder = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {folder + QStringLiteral("/../libexec/hexopal-metafile-render"),
                                     folder + QStringLiteral("/hexopal-metafile-render")})
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    return QStringLiteral(HEXOPAL_RENDER_HELPER);
}

MetafileHelper& currentHelper()
{
    static MetafileHelper helper;
    return helper;
}

void stop(QProcess& process)
{
    process.kill();
    process.waitForFinished(-1);
}

// The message with its "%s" filled in order by the texts.
hexopal::Error error(const char* message, std::initializer_list<QString> texts)
{
    QString filled = QString::fromUtf8(message);
    qsizetype from = 0;
    for (const QString& text : texts) {
        const qsizetype at = filled.indexOf(QStringLiteral("%s"), from);
        if (at < 0)
            break;
        filled.replace(at, 2, text);
        from = at + text.size();
    }
    return hexopal::makeError(filled.toStdString());
}

hexopal::Error notValid() { return hexopal::makeError(hexopal::kMetafileNotValid); }

// The library that the dynamic loader could not find, from its one line of error.
QString missingLibrary(const QByteArray& errorOutput)
{
    static const QRegularExpression loader(QStringLiteral("error while loading shared libraries: ([^:\\s]+)"));
    return loader.match(QString::fromLocal8Bit(errorOutput)).captured(1);
}

// Why the helper, which ran to its end, gave no drawing.
hexopal::Error failureOf(const QProcess& process, const QByteArray& errorOutput)
{
    if (process.exitStatus() != QProcess::NormalExit)
        return notValid(); // the drawing library crashed on the file
    using hexopal::HelperExit;
    switch (static_cast<HelperExit>(process.exitCode())) {
    case HelperExit::NotValid:
        return notValid();
    case HelperExit::FontsMissing:
        return error(hexopal::kHelperFontsMissing, {});
    case HelperExit::LibraryCannotDraw:
        return error(hexopal::kHelperLibraryDrawsNothing, {process.program()});
    case HelperExit::Drawn:
        break;
    }
    if (const QString library = missingLibrary(errorOutput); !library.isEmpty())
        return error(hexopal::kHelperLibraryMissing, {library, process.program()});
    return error(hexopal::kHelperEnded, {process.program(), QString::number(process.exitCode())});
}

} // namespace

MetafileHelper setMetafileHelper(MetafileHelper helper) { return std::exchange(currentHelper(), std::move(helper)); }

bool isMetafileVerdict(const hexopal::Error& e) { return e.message == hexopal::kMetafileNotValid; }

hexopal::Result<QByteArray> metafileToSvg(const hexopal::Graphic& metafile)
{
    const MetafileHelper& helper = currentHelper();
    const qint64 timeLimitMs = helper.timeLimitMs;
    QProcess process;
    process.setProgram(helper.program.isEmpty() ? helperPath() : helper.program);
    process.setArguments(
        {metafile.format == hexopal::GraphicFormat::Emf ? QStringLiteral("emf") : QStringLiteral("wmf")});
    process.start();
    if (!process.waitForStarted(static_cast<int>(timeLimitMs))) {
        stop(process);
        return error(process.error() == QProcess::FailedToStart ? hexopal::kHelperNotRunnable
                                                                : hexopal::kHelperNotStarted,
                     {process.program()});
    }
    process.write(reinterpret_cast<const char*>(metafile.bytes.data()), static_cast<qint64>(metafile.bytes.size()));
    process.closeWriteChannel();

    QByteArray svg;
    QByteArray errorOutput;
    QElapsedTimer clock;
    clock.start();
    const auto readOutputs = [&] {
        svg += process.readAllStandardOutput();
        errorOutput += process.readAllStandardError();
        errorOutput.truncate(kMaxErrorBytes);
    };
    while (process.state() != QProcess::NotRunning) {
        const qint64 left = timeLimitMs - clock.elapsed();
        if (left <= 0) {
            stop(process);
            return notValid();
        }
        process.waitForReadyRead(static_cast<int>(left));
        readOutputs();
        if (svg.size() > kMaxSvgBytes) {
            stop(process);
            return notValid();
        }
    }
    readOutputs();
    // Exit code 0 promises a drawing.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || svg.isEmpty())
        return failureOf(process, errorOutput);
    return svg;
}
