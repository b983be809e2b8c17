/*
 * Checks how PolygonHelp turns the named outlines of a property-list file into polygon shapes on a
 * physics body. The fixture writes three small lists once into a temporary directory that its
 * tests share, while each test gets its own helper and its own empty body. A test loads a file
 * first and then adds outlines by name, because names are looked up in the table left by the
 * latest load. Results are read back from the body's shapes, the helper's table and the captured
 * log.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "LogCapture.h"
#include "app/PolygonHelp.h"
#include "engine/physics/PhysicsBody.h"

using engine::PhysicsBody;
using engine::PhysicsShapePolygon;
using engine::RefPtr;
using engine::Vec2;
namespace fs = std::filesystem;

namespace {

// The x of a point is its index and y alternates from -10, so a point read back tells its place:
// three points give {0,-10}, {1,10}, {2,-10}.
std::string polygon(int points) {
  std::string s = "<array>";
  for (int i = 0; i < points; ++i)
    s += "<string>{" + std::to_string(i) + "," + std::to_string(i % 2 ? 10 : -10) + "}</string>";
  return s + "</array>";
}

std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>" + body +
         "</dict>\n</plist>\n";
}

class Polygons : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A writable array, since mkdtemp puts the final name in place of the X's.
    char tmpl[] = "/tmp/snack-polygon-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    // The unnamed stream closes at the end of the statement, so the file is complete before a test
    // loads it.
    std::ofstream(dir / "polygon.plist") << plist(
        "<key>sausage</key><array>"
        "<array><string>{0,0}</string><string>{12.5,-40}</string><string>{20,0}</string>"
        "<string>{10,10}</string></array>"
        "<array><string>{-5,0}</string><string>{5,0}</string><string>{0,5}</string></array>"
        "</array>"
        "<key>empty</key><array/>"
        "<key>big</key><array>" + polygon(130) + polygon(100) + "</array>"
        "<key>odd</key><string>not polygons</string>"
        "<key>mixed</key><array><string>not a polygon</string>" + polygon(3) + "</array>");
    std::ofstream(dir / "other.plist") << plist("<key>bun</key><array>" + polygon(3) + "</array>");
    std::ofstream(dir / "none.plist") << plist("");
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    // With an error code given, a failed removal is not thrown and leaves the test results alone.
    fs::remove_all(dir, ec);
  }
  // Autoreleased bodies and shapes go with the pool.
  void TearDown() override {
    body = nullptr;
    engine::AutoreleasePool::getInstance()->clear();
  }
  static std::string file(const char* name) { return (dir / name).string(); }

  static fs::path dir;
  PolygonHelp help;
  RefPtr<PhysicsBody> body = PhysicsBody::create();
};

fs::path Polygons::dir;

// The cast is unchecked and the index must exist, so callers assert the shape count first.
PhysicsShapePolygon* shapeAt(PhysicsBody* body, int i) {
  return static_cast<PhysicsShapePolygon*>(body->getShape(i));
}

}  // namespace

TEST_F(Polygons, AnOutlineAddsItsPolygonsInFileOrder) {
  help.loadFile(file("polygon.plist"));
  testing_support::LogCapture log;
  help.addShapesWithFile("sausage", body, 100, -20);
  ASSERT_EQ(body->getShapes().size(), 2u);
  PhysicsShapePolygon* first = shapeAt(body, 0);
  PhysicsShapePolygon* second = shapeAt(body, 1);
  ASSERT_EQ(first->getPointsCount(), 4);
  ASSERT_EQ(second->getPointsCount(), 3);
  // Points are stored with the offset already added: {12.5,-40} moved by (100,-20) gives
  // (112.5,-60).
  EXPECT_EQ(first->getPoint(1), Vec2(112.5f, -60));
  EXPECT_EQ(second->getPoint(0), Vec2(95, -20));
  EXPECT_EQ(first->getOffset(), Vec2(100, -20));
  EXPECT_EQ(first->getMaterial().density, 0);
  EXPECT_EQ(first->getMaterial().restitution, 0);
  EXPECT_EQ(first->getMaterial().friction, 0);
  EXPECT_EQ(body->getMass(), 0);
  // One line per point string.
  EXPECT_EQ(log.count("======="), 7);
  EXPECT_TRUE(log.contains("======={12.5,-40}"));
}

TEST_F(Polygons, NoPolygonGoesBeyondItsHundredPoints) {
  help.loadFile(file("polygon.plist"));
  testing_support::LogCapture log;
  help.addShapesWithFile("big", body, 0, 0);
  ASSERT_EQ(body->getShapes().size(), 2u);
  EXPECT_EQ(shapeAt(body, 0)->getPointsCount(), PolygonHelp::kMaxPoints);
  // Index 99 is the last point kept of 130; being odd, it has y 10.
  EXPECT_EQ(shapeAt(body, 0)->getPoint(99), Vec2(99, 10));
  EXPECT_EQ(shapeAt(body, 1)->getPointsCount(), 100);
  EXPECT_EQ(log.count("only the first 100 are used"), 1);
  // 100 lines from each polygon: the 30 points cut off are not logged, and exactly 100 points
  // bring no warning.
  EXPECT_EQ(log.count("======="), 200);
}

TEST_F(Polygons, NamesWithoutUsablePolygonsAddNothing) {
  help.loadFile(file("polygon.plist"));
  // In turn: a list without polygons, a value that is no list, and a key the file lacks.
  const char* names[] = {"empty", "odd", "unknown"};
  for (const char* name : names) {
    help.addShapesWithFile(name, body, 0, 0);
    EXPECT_TRUE(body->getShapes().empty()) << name;
  }
  // A polygon that is no list is skipped; the next one still counts.
  help.addShapesWithFile("mixed", body, 0, 0);
  EXPECT_EQ(body->getShapes().size(), 1u);
  // Nothing to expect here: the call only has to return when there is no body.
  help.addShapesWithFile("sausage", nullptr, 0, 0);
}

TEST_F(Polygons, LoadingReplacesTheTable) {
  game_testing::allowMissingAssets();  // asks for files that do not exist on purpose
  help.loadFile(file("polygon.plist"));
  // Unusable entries such as "empty" and "odd" count too; they are passed over only when shapes
  // are added.
  EXPECT_EQ(help.getOutlines().size(), 5u);
  help.loadFile(file("other.plist"));
  EXPECT_EQ(help.getOutlines().size(), 1u);
  help.addShapesWithFile("sausage", body, 0, 0);
  EXPECT_TRUE(body->getShapes().empty());
  help.addShapesWithFile("bun", body, 0, 0);
  EXPECT_EQ(body->getShapes().size(), 1u);

  help.loadFile(file("none.plist"));
  EXPECT_TRUE(help.getOutlines().empty());
  // Fills the table again, so that finding it empty below shows that a failed load clears it.
  help.loadFile(file("polygon.plist"));
  testing_support::LogCapture log;
  help.loadFile(file("absent.plist"));
  EXPECT_TRUE(help.getOutlines().empty());
  EXPECT_TRUE(log.contains("missing file: "));
}
