// Test entry point. Widget tests get a QApplication, the others a QGuiApplication, both
// offscreen under ctest, so that painting and fonts work the same in every test.
#ifdef PW_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <QByteArray>
#include <gtest/gtest.h>
#include <array>
#include <utility>

namespace {

// The variables that choose the program's folders. A test may point them at folders of its own;
// whatever it leaves behind is put back when it ends, failed or not, so that no later test runs
// with a folder that has gone with its temporary directory.
class FolderEnvironmentGuard : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        for (auto& [name, value] : m_saved)
            value = qgetenv(name);
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (const auto& [name, value] : m_saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

private:
    std::array<std::pair<const char*, QByteArray>, 3> m_saved{
        {{"PANELWRIGHT_DATA_DIR", {}}, {"PANELWRIGHT_USER_DIR", {}}, {"XDG_RUNTIME_DIR", {}}}};
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FolderEnvironmentGuard);
    return RUN_ALL_TESTS();
}
