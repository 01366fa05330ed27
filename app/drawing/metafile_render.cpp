#include "metafile_render.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <utility>

namespace {

// Far more than any sound metafile gives, little enough to hold in memory.
constexpr qint64 kMaxSvgBytes = qint64{256} << 20;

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

} // namespace

MetafileHelper setMetafileHelper(MetafileHelper helper) { return std::exchange(currentHelper(), std::move(helper)); }

QByteArray metafileToSvg(const hexopal::Graphic& metafile)
{
    const MetafileHelper& helper = currentHelper();
    const qint64 timeLimitMs = helper.timeLimitMs;
    QProcess process;
    process.setProgram(helper.program.isEmpty() ? helperPath() : helper.program);
    process.setArguments({metafile.format == hexopal::GraphicFormat::Emf ? QStringLiteral("emf") : QStringLiteral("wmf")});
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(static_cast<int>(timeLimitMs)))
        return {};
    process.write(reinterpret_cast<const char*>(metafile.bytes.data()), static_cast<qint64>(metafile.bytes.size()));
    process.closeWriteChannel();

    QByteArray svg;
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning) {
        const qint64 left = timeLimitMs - clock.elapsed();
        if (left <= 0) {
            stop(process);
            return {};
        }
        process.waitForReadyRead(static_cast<int>(left));
        svg += process.readAllStandardOutput();
        if (svg.size() > kMaxSvgBytes) {
            stop(process);
            return {};
        }
    }
    svg += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return svg;
}
