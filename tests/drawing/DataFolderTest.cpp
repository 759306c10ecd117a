// The data folder's vehicle templates and library fragments, as the build generates them:
// every file read by olefile and PIL (streams, header, keys, picture aspect), the template
// sizes through the vehicle loader, and the library as the tree lists it.
#include <gtest/gtest.h>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "drawing/fragments/CarFrag.h"
#include "drawing/fragments/FragLibrary.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = ZKV_DATA_DIR;

// Reading is done by a separate Python script, so the files are checked by outside readers and not
// by the program's own loader. The script stops at the first fault through sys.exit with a text,
// which gives exit status 1, and prints the file count only when every file passed.
TEST(DataFolder, EveryFragmentFileHoldsItsXmlAndOneUniquelyKeyedPicture) {
    TempFolder dir("zkv-datafrag");
    // One key set serves both folders, so a key repeated between a template and a library fragment
    // fails too. 31 characters is the longest stream name a compound file can hold. The aspect
    // check divides the pixel ratio by scale / scaley: a 300 x 200 picture with scale 3 and scaley
    // 2 gives 1.5 / 1.5 = 1, and more than 0.02 away from 1 fails. A scaley of exactly 1 skips the
    // check.
    WriteFileBytes(dir / "check.py", R"(
import sys, os, io, re, olefile
from PIL import Image
keys = set()
count = 0
for top in ('шаблоны', 'библиотека'):
    for folder, _, files in os.walk(os.path.join(sys.argv[1], top)):
        for f in files:
            path = os.path.join(folder, f)
            if not f.endswith('.frag'):
                sys.exit('not a fragment file: ' + path)
            count += 1
            ole = olefile.OleFileIO(path)
            streams = sorted('/'.join(e) for e in ole.listdir())
            xml = ole.openstream('xml').read()
            if b'\r' in xml or not xml.startswith(b'<?xml') or not xml.endswith(b'\n'):
                sys.exit('bad xml text in ' + path)
            text = xml.decode('cp1251')
            name = re.search('<name>([^<]*)</name>', text).group(1)
            if streams != sorted(['xml', name]):
                sys.exit('streams %r in %s' % (streams, path))
            if len(name) > 31 or not re.fullmatch('[a-z0-9_.*]+', name) or name in keys:
                sys.exit('bad or repeated key %s in %s' % (name, path))
            keys.add(name)
            image = Image.open(io.BytesIO(ole.openstream(name).read()))
            if image.mode != 'RGBA':
                sys.exit('not RGBA: ' + path)
            scale = float(re.search('<scale>([^<]*)</scale>', text).group(1))
            scaley = float(re.search('<scaley>([^<]*)</scaley>', text).group(1))
            if scaley != 1 and 'Зебра' not in path and 'Стрелка' not in path:
                aspect = (image.width / image.height) / (scale / scaley)
                if abs(aspect - 1) > 0.02:
                    sys.exit('aspect %g in %s' % (aspect, path))
print(count)
)");
    std::string output;
    // The single quotes keep paths with spaces whole, and 2>&1 brings the script's error text into
    // output for the failure message.
    ASSERT_EQ(RunCommand(std::string(ZKV_PYTHON) + " '" + (dir / "check.py").string() + "' '" + kData.string() + "' 2>&1",
                         output),
              0)
        << output;
    // The count is exact, so adding or removing a fragment file means changing it here.
    EXPECT_EQ(output, "36\n");
}

TEST(DataFolder, TemplatesLoadWithTheirSizes) {
    FakeFrame frame;
    FrameScope scope{frame};
    FakeHost host;
    struct Case {
        // With char8_t names fs::path reads the text as UTF-8 whatever the locale.
        const char8_t* category;
        const char8_t* body;
        double length, width, height, base, front;
    } cases[] = {
        {u8"легковые", u8"седан", 4100, 1700, 1352, 2424, 651},
        {u8"легковые", u8"универсал", 4600, 1800, 1480, 2700, 850},
        {u8"легковые", u8"хэтчбек", 4000, 1750, 1450, 2500, 800},
        {u8"легковые", u8"джип", 4700, 1900, 1750, 2750, 900},
        {u8"грузовые", u8"2-х осн.борт", 7000, 2500, 2900, 3800, 1300},
    };
    for (const Case& c : cases) {
        const fs::path folder = kData / u8"шаблоны" / fs::path(c.category) / fs::path(c.body);
        for (int view : {1, 2}) {
            CarFrag car;
            ASSERT_TRUE(car.LoadTemplate(view, folder)) << folder;
            EXPECT_DOUBLE_EQ(car.dlina, c.length) << folder;
            // shirina depends on the view: for the first case it is 1700 in view 1 and the height,
            // 1352, in view 2.
            EXPECT_DOUBLE_EQ(car.shirina, view == 1 ? c.width : c.height) << folder;
            EXPECT_DOUBLE_EQ(car.baza, c.base) << folder;
            EXPECT_DOUBLE_EQ(car.kapot, c.front) << folder;
        }
    }
    EXPECT_TRUE(host.Messages().empty());
}

TEST(DataFolder, LibraryTreeListsTheSamples) {
    std::string shape;
    // Flattens the tree to one string: an item with children becomes name[child child], one
    // without stays a bare name, and a space follows each. Order counts, and only one level of
    // children is written out.
    for (const LibraryItem& item : ListFragmentLibrary(kData / u8"библиотека")) {
        shape += item.name + (item.children.empty() ? "" : "[");
        for (std::size_t k = 0; k < item.children.size(); ++k) shape += (k ? " " : "") + item.children[k].name;
        shape += item.children.empty() ? " " : "] ";
    }
    EXPECT_EQ(shape, "Бланки[Условные обозначения.frag] Знаки[Пешеходный переход.frag Стоп.frag] "
                     "Объекты[Дерево.frag] Разметка[Зебра.frag] Стрелка север.frag ");
}

}  // namespace
