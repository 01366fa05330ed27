// A metafile helper that crashes, hangs, refuses or writes no SVG makes the metafile
// "not valid"; the program goes on. Shell scripts stand in for the helper.
#include <QFile>
#include <gtest/gtest.h>

#include "../core/temp_folder.h"
#include "graphic_drawing.h"
#include "metafile_render.h"

namespace {

struct Behaviour {
    const char* name;
    const char* script;
    bool drawable;
};

#define SMALL_SVG_ECHO "echo '<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\"/></svg>'\n"

constexpr Behaviour kBehaviours[] = {
    {"draws", "cat >/dev/null; " SMALL_SVG_ECHO, true},
    {"crashes", "kill -SEGV $$\n", false},
    // Would draw, but only long after the time limit.
    {"hangs", "sleep 30; " SMALL_SVG_ECHO, false},
    {"refuses", "cat >/dev/null; exit 1\n", false},
    {"writes no SVG", "cat >/dev/null; echo 'not a drawing'\n", false},
    {"writes nothing", "cat >/dev/null\n", false},
};

} // namespace

TEST(FilesHelper, OnlyAHelperThatDrawsInTimeMakesTheMetafileDrawable)
{
    TempFolder folder;
    std::uint8_t distinct = 0;
    for (const Behaviour& m : kBehaviours) {
        const QString program = QString::fromStdString(folder.file(m.name));
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QByteArray("#!/bin/sh\n") + m.script);
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        const MetafileHelper previous = setMetafileHelper({program, 300});
        // Bytes never drawn before, so no earlier drawing is found again.
        hexopal::Graphic metafile{hexopal::GraphicFormat::Emf, {0xEE, ++distinct}, 10, 10};
        const hexopal::Status status = checkGraphicDrawable(metafile);
        setMetafileHelper(previous);
        EXPECT_EQ(status.ok(), m.drawable) << m.name;
        if (!status.ok()) {
            EXPECT_EQ(status.error().message, "Metafile is not valid") << m.name;
        }
    }
}
