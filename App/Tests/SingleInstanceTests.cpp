#include <Shell/SingleInstance.h>

#include <Storage/Files.h>
#include <Testing/FileFaults.h>
#include <Testing/Testing.h>

#include <QLocalServer>

#include <future>
#include <sys/socket.h>
#include <sys/un.h>

using namespace lumagrid;

namespace {

/// A user's runtime folder and data folder, as a session of the desktop has them.
struct SingleInstanceTest : testing::Test {
    TemporaryFolder scratch;
    QString runtime = scratch.filePath("run"), data = scratch.filePath("Data");
    QByteArray usualRuntime = qgetenv("XDG_RUNTIME_DIR");
    QObject owner;
    int summons = 0;

    SingleInstanceTest()
    {
        // Nobody else may enter the folders, but may reach them, as under /run/user and a home folder.
        ::chmod(QFile::encodeName(scratch.path()), 0711);
        createFolder(runtime, FolderAccess::ownerOnly);
        claimPrivateFolder(data);
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    }
    ~SingleInstanceTest() override { qputenv("XDG_RUNTIME_DIR", usualRuntime); }

    void listen()
    {
        SingleInstance::listen(data, &owner, [this] { ++summons; });
    }
    /// Whether a second start would reach this one, which answers on its own thread meanwhile.
    bool summon() const
    {
        auto answer = std::async(std::launch::async, [this] { return SingleInstance::summon(data); });
        while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return answer.get();
    }
};

/// 0 when a socket at `path` can neither be reached nor made, as another user.
int reachOrSquat(const QString& path)
{
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    const QByteArray name = QFile::encodeName(path);
    std::copy(name.begin(), name.end(), address.sun_path);
    const int reach = ::socket(AF_UNIX, SOCK_STREAM, 0), squat = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool reached = ::connect(reach, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::unlink(name);
    const bool squatted = ::bind(squat, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    return reached || squatted ? 1 : 0;
}

} // namespace

TEST_F(SingleInstanceTest, ASecondStartOfTheUserRaisesTheFirstAndAnotherUserCanNeither)
{
    listen();
    const QString path = SingleInstance::socketPath(data);
    EXPECT_TRUE(path.startsWith(runtime + "/lumagrid-")) << path.toStdString();
    EXPECT_TRUE(summon());
    EXPECT_EQ(summons, 1);

    EXPECT_EQ(asAnotherUser([&] { return reachOrSquat(path); }), 0);
    EXPECT_EQ(summons, 1);
    EXPECT_TRUE(summon());
    EXPECT_EQ(summons, 2);
}

TEST_F(SingleInstanceTest, ASocketLeftByACrashIsTakenOverAndOneThatNobodyAnswersIsNoSuccess)
{
    const QString path = SingleInstance::socketPath(data);
    {
        QLocalServer crashed;
        crashed.listen(path);
        // A listener that never answers, as a holder that hangs: the second start must not count it as raised.
        EXPECT_FALSE(summon());
        crashed.close();
    }
    // Closing removes the file; a crash does not.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    std::ranges::copy(QFile::encodeName(path), address.sun_path);
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    EXPECT_FALSE(summon());

    listen();
    EXPECT_TRUE(summon());
    EXPECT_EQ(summons, 1);
}

TEST_F(SingleInstanceTest, WithoutARuntimeFolderTheSocketIsInTheDataFolder)
{
    for (const QByteArray& unfit : {QByteArray(), scratch.path().toUtf8()}) {
        qputenv("XDG_RUNTIME_DIR", unfit);
        EXPECT_EQ(SingleInstance::socketPath(data), data + "/.instance");
    }
    listen();
    EXPECT_TRUE(summon());
    EXPECT_EQ(summons, 1);
}
