// The real cameras of the host services: the settings file's streams and the
// machine's video inputs as camera objects with their rights, a video file
// played as a camera stream in the camera window, and cameras that never
// answer, hang up or cannot be reached.
#include "CameraWindowFixture.h"
#include "HostKitFixture.h"

#include "camera/engPhotoFromCamera9r_FM.h"
#include "common/engCommon9r.h"
#include "host/HostServices.h"
#include "services/HostKit.h"
#include "services/TCameraCatalogue.h"
#include "services/TCameraView.h"
#include "services/THostLogFile.h"
#include "services/TJpegEncoder.h"
#include "services/TPluginManager.h"
#include "services/TVideoSubsystem.h"
#include "support/TestSupport.h"
#include "ui/TCaptionedEdit.h"
#include "ui/TPictureBox.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace {

/// Long enough for a slow machine; a camera that hangs the window never gets here.
constexpr int PatienceMs = 30000;

/// An IP camera on the loopback address, as an HTTP MJPEG camera answers:
/// one that accepts and never says a word, one that sends some frames and
/// hangs up, one that sends some and then nothing more on a line that stays
/// open, one that starts sending only after a while, and a server with no
/// such stream or with a page where the stream should be.
class LoopbackCamera : public QObject
{
public:
    enum Behaviour { Silent, HangsUp, FallsSilent, Late, NotFound, NotVideo, FewSmallFrames };
    explicit LoopbackCamera(Behaviour behaviour) : m_behaviour(behaviour)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] { Accept(); });
    }
    QString Address(const QString &login = QString()) const
    {
        return QStringLiteral("http://") + login
               + QStringLiteral("127.0.0.1:%1/video.mjpg").arg(m_server.serverPort());
    }

private:
    void Accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            if (m_behaviour == Silent)
                continue;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, answered = false]() mutable {
                socket->readAll();
                if (std::exchange(answered, true))
                    return;
                if (m_behaviour == NotFound || m_behaviour == NotVideo) {
                    const QByteArray page = "<html><body>Камера</body></html>";
                    socket->write((m_behaviour == NotFound ? "HTTP/1.0 404 Not Found\r\n" : "HTTP/1.0 200 OK\r\n")
                                  + QByteArray("Content-Type: text/html\r\nContent-Length: ")
                                  + QByteArray::number(page.size()) + "\r\n\r\n" + page);
                    socket->disconnectFromHost();
                } else if (m_behaviour == Late) {
                    QTimer::singleShot(LateMs, socket, [this, socket] { SendFrames(socket); });
                } else {
                    SendFrames(socket);
                }
            });
        }
    }
    void SendFrames(QTcpSocket *socket)
    {
        socket->write("HTTP/1.0 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=frame\r\n\r\n");
        if (m_behaviour == FewSmallFrames) {
            // Three small pictures, as a quiet scene compresses, then none:
            // the last is the scene as it is now.
            for (const QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
                QImage picture(320, 240, QImage::Format_RGB32);
                picture.fill(colour);
                const QByteArray jpeg = hostkit::EncodeJpeg(picture);
                socket->write("--frame\r\nContent-Type: image/jpeg\r\n\r\n" + jpeg + "\r\n");
            }
            socket->write("--frame\r\n");
            return;
        }
        // Noise does not compress: a few frames fill the player's buffer,
        // so it shows them before the camera goes.
        QRandomGenerator random(29);
        std::vector<QByteArray> frames;
        for (int i = 0; i < 4; ++i) {
            QImage noise(640, 480, QImage::Format_RGB32);
            for (int y = 0; y < noise.height(); ++y)
                random.fillRange(reinterpret_cast<quint32 *>(noise.scanLine(y)), noise.width());
            const QByteArray jpeg = hostkit::EncodeJpeg(noise);
            frames.push_back("--frame\r\nContent-Type: image/jpeg\r\nContent-Length: "
                             + QByteArray::number(jpeg.size()) + "\r\n\r\n" + jpeg + "\r\n");
        }
        auto *timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [this, socket, timer, frames, sent = 0]() mutable {
            if (sent == FramesBeforeGoing && m_behaviour != Late) {
                timer->stop();
                if (m_behaviour == HangsUp) {
                    socket->disconnectFromHost();
                    m_server.close(); // gone for good
                }
                return;
            }
            socket->write(frames[static_cast<std::size_t>(sent++) % frames.size()]);
        });
        timer->start(FrameIntervalMs);
    }

public:
    /// Longer than the first-frame time of the tests' cameras.
    static constexpr int LateMs = 2000;

private:
    static constexpr int FramesBeforeGoing = 40;
    static constexpr int FrameIntervalMs = 50;
    Behaviour m_behaviour;
    QTcpServer m_server;
};

class RealCamera : public CameraWindowTest
{
protected:
    /// The host with this settings file, the operator logged in.
    void Start(const QString &settings)
    {
        QDir().mkpath(DataFolder());
        QFile file(DataFolder() + QStringLiteral("/hostkit.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(settings.toUtf8());
        file.close();
        StartKit();
    }
    /// A stream camera "cam" the operator may use.
    void StartWithStream(const QString &address)
    {
        Start(QStringLiteral("[Cameras]\nSynthetic=false\nDevices=false\nFirstFrameSeconds=1\nSilenceSeconds=1\n\n"
                             "[Stream.cam]\nName=Въезд\nAddress=%1\nUsers=operator\n").arg(address));
    }
    /// A new window on the stream camera, chosen: the feed of its view (null
    /// when the view does not show), and the view.
    hostkit::TLiveFeed *OpenStreamCamera(hostkit::TCameraView **shown)
    {
        form = TPhotoFromCameraFM_Create(nullptr);
        *shown = ChooseCamera(QStringLiteral("stream_cam"));
        return *shown ? (*shown)->Feed(0) : nullptr;
    }
};

TEST(RealCameraSettings, TheWaitsAreSecondsWithinAnHourAndAnOddValueKeepsTheDefault)
{
    const hostkit::TCameraSettings defaults;
    const struct { const char *value; int ms; } cases[] = {
        {"2.5", 2500}, {"3000000", 3600000}, {"1e300", 3600000}, {"0", defaults.firstFrameMs},
        {"-5", defaults.firstFrameMs}, {"abc", defaults.firstFrameMs}, {"nan", defaults.firstFrameMs},
    };
    for (const auto &c : cases) {
        const QString file = r9test::TestHome() + QStringLiteral("/waits.ini");
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QByteArray("[Cameras]\nFirstFrameSeconds=") + c.value + "\n");
        ini.close();
        EXPECT_EQ(hostkit::TCameraSettings::Read(file).firstFrameMs, c.ms) << c.value;
    }
}

TEST_F(RealCamera, TheSettingsFileGivesTheCamerasTheirNamesAndRights)
{
    Start(QStringLiteral("[Cameras]\nSynthetic=false\nDeviceUsers=operator, nobody\n\n"
                         "[Stream.gate]\nName=\"Ворота, въезд\"\nAddress=rtsp://camera.example/one\nUsers=operator\n\n"
                         "[Stream.yard]\nAddress=yard.avi\nUsers=guest\n\n"
                         "[Stream.empty]\nName=Без адреса\n"));
    kit->Cameras().SetDeviceLister([] {
        return std::vector<hostkit::TVideoInput>{{"/dev/video0", QStringLiteral("USB Camera")},
                                                 {"/dev/video2", QStringLiteral("USB Camera")}};
    });
    auto security = kit->PluginManager().Security();
    const auto user = kit->PluginManager().GetUserContext();
    struct Expected { const char *innerName, *displayName; bool operatorMay; };
    const Expected expected[] = {
        {"device_dev_video0", "USB Camera", true},
        {"device_dev_video2", "USB Camera (2)", true},
        {"stream_gate", "Ворота, въезд", true},
        {"stream_yard", "yard", false}, // the key stands for a missing name
    };
    const auto byName = [&security] {
        std::map<QString, host::ISegregateObjectPtr> cameras;
        for (const auto &camera : security->Cameras())
            cameras[camera->Get_InnerName()] = camera;
        return cameras;
    };
    const auto cameras = byName();
    ASSERT_EQ(cameras.size(), std::size(expected));
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.innerName);
        ASSERT_TRUE(cameras.count(QLatin1String(e.innerName)));
        const host::ISegregateObjectPtr &camera = cameras.at(QLatin1String(e.innerName));
        EXPECT_EQ(camera->Get_DisplayName(), QString::fromUtf8(e.displayName));
        EXPECT_EQ(host::UserHasRightsOn(user.get(), camera.get()), e.operatorMay);
        // Found again by its path, the same object with the same rights.
        const auto found = security->FindObject(camera->Get_InnerPath());
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->Get_DbID(), camera->Get_DbID());
    }
    // The synthetic cameras are hidden, not gone.
    EXPECT_EQ(security->FindObject(QStringLiteral("/srv_main/cam_entrance")), nullptr);
    // A camera pulled out leaves the list; the one that stays keeps its id and rights.
    const int kept = cameras.at(QStringLiteral("device_dev_video2"))->Get_DbID();
    kit->Cameras().SetDeviceLister([] {
        return std::vector<hostkit::TVideoInput>{{"/dev/video2", QStringLiteral("USB Camera")}};
    });
    const auto after = byName();
    ASSERT_EQ(after.size(), 3u);
    ASSERT_FALSE(after.count(QStringLiteral("device_dev_video0")));
    const host::ISegregateObjectPtr &stayed = after.at(QStringLiteral("device_dev_video2"));
    EXPECT_EQ(stayed->Get_DbID(), kept);
    EXPECT_EQ(stayed->Get_DisplayName(), QStringLiteral("USB Camera"));
    EXPECT_TRUE(host::UserHasRightsOn(user.get(), stayed.get()));
    EXPECT_EQ(kit->Cameras().Refresh(false), QStringList{QStringLiteral("nobody")});

    // The password of a camera's address stays out of what is shown.
    EXPECT_EQ(hostkit::PrintableAddress(QStringLiteral("rtsp://admin:secret@camera.example/one")),
              QStringLiteral("rtsp://admin@camera.example/one"));
    // Synthetic cameras come back with the setting.
    InstallHostServices(nullptr);
    kit.reset();
    Start(QString());
    EXPECT_NE(kit->PluginManager().Security()->FindObject(QStringLiteral("/srv_main/cam_entrance")), nullptr);
    EXPECT_EQ(kit->PluginManager().Security()->FindObject(QStringLiteral("/srv_local/stream_gate")), nullptr);
}

TEST_F(RealCamera, EveryStreamKeyGivesACameraOfItsOwnAndSayingsAreLoggedOnce)
{
    QFile log(QDir(hostkit::THostLogFile::DefaultFolder()).filePath(hostkit::THostLogFile::DefaultFileName()));
    const qint64 logged = log.exists() ? log.size() : 0;
    Start(QStringLiteral("[Cameras]\nSynthetic=false\nDeviceUsers=operator\n\n"
                         "[Stream.Въезд]\nAddress=rtsp://camera.example/one\nUsers=operator, незнакомец\n\n"
                         "[Stream.Двор]\nAddress=rtsp://camera.example/two\nUsers=operator\n\n"
                         "[Stream.gate 1]\nAddress=\"http://camera.example/v.mjpg?a=1;b=2,c\"\nUsers=operator\n\n"
                         "[Stream.gate_1]\nAddress=rtsp://camera.example/four\nUsers=operator\n"));
    int scans = 0;
    kit->Cameras().SetDeviceLister([&scans] {
        ++scans;
        // Two paths the inner name cannot tell apart: only the first is a camera.
        return std::vector<hostkit::TVideoInput>{{"/dev/video 0", QStringLiteral("USB Camera")},
                                                 {"/dev/video_0", QStringLiteral("USB Camera")}};
    });

    // One choice of camera scans the devices once.
    form = TPhotoFromCameraFM_Create(nullptr);
    host::TSegregateObjectList offered;
    kit->Video().SetSelectCameraHook([&offered](const host::TSegregateObjectList &cameras) {
        offered = cameras;
        return host::ISegregateObjectPtr();
    });
    form->bSelectCamera->click();
    EXPECT_EQ(scans, 1);
    std::map<QString, QString> addresses;
    for (const auto &camera : offered)
        addresses[camera->Get_DisplayName()] = dynamic_cast<hostkit::TSegregateObject &>(*camera).Source();
    const std::map<QString, QString> expected = {
        {QStringLiteral("USB Camera"), QStringLiteral("/dev/video 0")},
        {QStringLiteral("Въезд"), QStringLiteral("rtsp://camera.example/one")},
        {QStringLiteral("Двор"), QStringLiteral("rtsp://camera.example/two")},
        // Quoted, the address keeps what the settings reader would take for a comment.
        {QStringLiteral("gate 1"), QStringLiteral("http://camera.example/v.mjpg?a=1;b=2,c")},
        {QStringLiteral("gate_1"), QStringLiteral("rtsp://camera.example/four")},
    };
    EXPECT_EQ(addresses, expected);

    // Listed again, the same lines are not written again.
    kit->Cameras().Refresh(true);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    log.seek(logged);
    const QString said = QString::fromUtf8(log.readAll());
    EXPECT_EQ(said.count(QStringLiteral("незнакомец")), 1) << said.toStdString();
    EXPECT_EQ(said.count(QStringLiteral("/dev/video_0")), 1) << said.toStdString();
}

TEST_F(RealCamera, ADatabaseSeededBeforeTheRealCamerasTakesThemIn)
{
    Start(QString());
    const QString path = kit->DatabasePath();
    InstallHostServices(nullptr);
    kit.reset();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        for (const char *column : {"source_kind", "source", "enabled"})
            ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("ALTER TABLE config_objects DROP COLUMN ") + QLatin1String(column)));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
    Start(QStringLiteral("[Cameras]\nDevices=false\n[Stream.gate]\nAddress=rtsp://camera.example/one\n"));
    const host::TSegregateObjectList cameras = kit->PluginManager().Security()->Cameras();
    ASSERT_EQ(cameras.size(), 5u);
    EXPECT_EQ(cameras.back()->Get_InnerName(), QStringLiteral("stream_gate"));
}

TEST_F(RealCamera, AMachineWithoutVideoDevicesListsNoCameraAndTheWindowSaysSo)
{
    Start(QStringLiteral("[Cameras]\nSynthetic=false\nDevices=true\nDeviceUsers=operator\n"));
    // This machine's own list, where it has no video device.
    if (QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System).isEmpty()) {
        EXPECT_TRUE(hostkit::TCameraCatalogue::SystemVideoInputs().empty());
    }
    // Without a device the window says there is none; with one it offers it.
    kit->Cameras().SetDeviceLister([] { return std::vector<hostkit::TVideoInput>(); });
    form = TPhotoFromCameraFM_Create(nullptr);
    ChooseCamera(QStringLiteral("device_dev_video0"));
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, QStringLiteral("Камеры отсутствуют в конфигурации или на них нет прав."));
    EXPECT_EQ(boxes.calls[0].caption, LoadResString(&_S_INFORMATION));
    EXPECT_EQ(form->View(), nullptr);
    boxes.calls.clear();

    const auto oneDevice = [] { return std::vector<hostkit::TVideoInput>{{"/dev/video0", QStringLiteral("USB")}}; };
    kit->Cameras().SetDeviceLister(oneDevice);
    ChooseCamera(QStringLiteral("device_dev_video0"));
    EXPECT_TRUE(boxes.calls.empty());
    ASSERT_NE(form->View(), nullptr);
    // The device is not on this machine: its feed fails, the window goes on.
    hostkit::TLiveFeed *feed = dynamic_cast<hostkit::TCameraView *>(form->View())->Feed(0);
    ASSERT_NE(feed, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([feed] { return feed->State() == hostkit::TLiveFeed::TState::Failed; }, PatienceMs));
    EXPECT_EQ(feed->Notice(), QStringLiteral("Камера «USB» недоступна: устройство отключено"));

    // Devices=false: the device is there, and no camera.
    TearDown();
    form = nullptr;
    Start(QStringLiteral("[Cameras]\nSynthetic=false\nDevices=false\nDeviceUsers=operator\n"));
    kit->Cameras().SetDeviceLister(oneDevice);
    form = TPhotoFromCameraFM_Create(nullptr);
    ChooseCamera(QStringLiteral("device_dev_video0"));
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(form->View(), nullptr);
}

TEST_F(RealCamera, ASavedCameraIsFoundAgainAndOneRemovedFromTheSettingsIsNot)
{
    StartWithStream(QStringLiteral(R9_CAMERA_STREAM));
    form = TPhotoFromCameraFM_Create(nullptr);
    ASSERT_NE(ChooseCamera(QStringLiteral("stream_cam")), nullptr);
    delete form;
    form = TPhotoFromCameraFM_Create(nullptr);
    const auto *view = dynamic_cast<hostkit::TCameraView *>(form->View());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(form->ledCamera->Text(), QStringLiteral("Въезд"));
    ASSERT_NE(view->Feed(0), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([view] { return view->Feed(0)->FramesReceived() > 0; }, PatienceMs));
    delete form;
    form = nullptr;
    InstallHostServices(nullptr);
    kit.reset();

    // The stream is taken out of hostkit.ini: the window opens with no camera and no box.
    Start(QStringLiteral("[Cameras]\nSynthetic=false\nDevices=false\n"));
    form = TPhotoFromCameraFM_Create(nullptr);
    EXPECT_EQ(form->View(), nullptr);
    EXPECT_TRUE(form->ledCamera->Text().isEmpty());
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(RealCamera, ACameraThatAnswersLateIsLiveOnceItsFramesCome)
{
    LoopbackCamera late(LoopbackCamera::Late);
    StartWithStream(late.Address());
    hostkit::TCameraView *view = nullptr;
    hostkit::TLiveFeed *feed = OpenStreamCamera(&view);
    ASSERT_NE(feed, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([feed] { return feed->State() == hostkit::TLiveFeed::TState::NotResponding; },
                                PatienceMs)) << feed->Notice().toStdString();
    EXPECT_EQ(feed->FramesReceived(), 0);
    ASSERT_TRUE(QTest::qWaitFor([feed] { return feed->State() == hostkit::TLiveFeed::TState::Live; }, PatienceMs))
        << feed->Notice().toStdString();
    EXPECT_FALSE(view->CurrentFrame(0).isNull());
    PressSnapShot();
    EXPECT_TRUE(form->IsFrozen());
    EXPECT_TRUE(boxes.calls.empty());
}

// An IP camera's MJPEG shows each picture as it comes: a few small ones are
// not held back until a buffer fills (that showed a scene seconds old).
TEST_F(RealCamera, AnIpCamerasPicturesAreShownAsTheyComeTheNewestLast)
{
    LoopbackCamera camera(LoopbackCamera::FewSmallFrames);
    StartWithStream(camera.Address());
    hostkit::TCameraView *view = nullptr;
    hostkit::TLiveFeed *feed = OpenStreamCamera(&view);
    ASSERT_NE(feed, nullptr);
    const auto showsBlue = [feed] {
        const QImage last = feed->LastFrame();
        return !last.isNull() && qAbs(last.pixelColor(160, 120).blue() - 255) < 16
               && last.pixelColor(160, 120).red() < 16 && last.pixelColor(160, 120).green() < 16;
    };
    EXPECT_TRUE(QTest::qWaitFor(showsBlue, PatienceMs)) << feed->Notice().toStdString();
    EXPECT_EQ(feed->LastFrame().size(), QSize(320, 240));
}

TEST_F(RealCamera, AVideoFilePlaysAsACameraAndItsNewestFrameFreezesAtFullSize)
{
    StartWithStream(QStringLiteral(R9_CAMERA_STREAM));
    form = TPhotoFromCameraFM_Create(nullptr);
    form->show();
    hostkit::TCameraView *view = ChooseCamera(QStringLiteral("stream_cam"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(form->ledCamera->Text(), QStringLiteral("Въезд"));
    hostkit::TLiveFeed *feed = view->Feed(0);
    ASSERT_NE(feed, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([feed] { return feed->FramesReceived() >= 2; }, PatienceMs)) << feed->Notice().toStdString();
    const QImage earlier = view->CurrentFrame(0);
    const qint64 seen = feed->FramesReceived();
    // Live: new frames come, and the picture moves.
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed->FramesReceived() >= seen + 3; }, PatienceMs));
    EXPECT_EQ(feed->State(), hostkit::TLiveFeed::TState::Live);
    EXPECT_TRUE(feed->Notice().isEmpty());
    const QImage newest = view->CurrentFrame(0);
    ASSERT_EQ(newest.size(), QSize(1024, 576));
    ASSERT_GT(MeanAbsoluteDifference(newest, earlier), 0.5);
    // The view is far smaller than the frame; the snapshot is not.
    EXPECT_LT(view->width(), newest.width());

    PressSnapShot();
    ASSERT_TRUE(form->IsFrozen());
    EXPECT_TRUE(boxes.calls.empty());
    const QImage frozen = form->imgPhoto->Picture();
    ASSERT_EQ(frozen.size(), QSize(1024, 576));
    const double fromNewest = MeanAbsoluteDifference(frozen, newest);
    EXPECT_LT(fromNewest, 3.0); // JPEG loses a little
    EXPECT_LT(fromNewest, MeanAbsoluteDifference(frozen, earlier));

    // "Продолжить" plays the camera again.
    PressSnapShot();
    view = dynamic_cast<hostkit::TCameraView *>(form->View());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Feed(0), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([view] { return view->Feed(0)->FramesReceived() > 0; }, PatienceMs));
}

TEST_F(RealCamera, ACameraThatGivesNoPictureFailsItsSnapshotAndTheWindowGoesOn)
{
    using State = hostkit::TLiveFeed::TState;
    LoopbackCamera silent(LoopbackCamera::Silent);
    LoopbackCamera hangsUp(LoopbackCamera::HangsUp);
    LoopbackCamera fallsSilent(LoopbackCamera::FallsSilent);
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QString refused = QStringLiteral("http://user:secret@127.0.0.1:%1/video.mjpg").arg(closed.serverPort());
    closed.close();
    LoopbackCamera notFound(LoopbackCamera::NotFound);
    LoopbackCamera notVideo(LoopbackCamera::NotVideo);
    const QString page = r9test::TestHome() + QStringLiteral("/page.avi");
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body>not a film</body></html>");
    }
    const struct {
        const char *name;
        QString address;
        std::vector<State> outcomes;
        bool showedFrames;
        const char *reason; ///< shown when the camera fails, not when it only stops answering
    } cases[] = {
        {"never answers", silent.Address(), {State::NotResponding}, false, ""},
        {"hangs up after some frames", hangsUp.Address(), {State::Lost, State::Failed}, true, "трансляция прервалась"},
        {"falls silent after some frames", fallsSilent.Address(), {State::Lost}, true, ""},
        {"refuses the connection", refused, {State::Failed, State::NotResponding}, false,
         "камера не принимает подключение"},
        {"a video file that is not there", r9test::TestHome() + QStringLiteral("/gone.avi"), {State::Failed}, false,
         "файл не найден"},
        {"an address the camera does not have", notFound.Address(QStringLiteral("user:secret@")),
         {State::Failed, State::NotResponding}, false, "адрес не найден"},
        {"a page where the stream should be", notVideo.Address(), {State::Failed, State::NotResponding}, false,
         "по адресу нет видео"},
        {"a file that is no video", page, {State::Failed}, false, "по адресу нет видео"},
    };
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StartWithStream(c.address);
        QFile log(kit->LogFile().DefaultLogPath());
        const qint64 logged = log.exists() ? log.size() : 0;
        hostkit::TCameraView *view = nullptr;
        hostkit::TLiveFeed *feed = OpenStreamCamera(&view);
        ASSERT_NE(feed, nullptr);
        const auto ended = [&] {
            return std::find(c.outcomes.begin(), c.outcomes.end(), feed->State()) != c.outcomes.end();
        };
        ASSERT_TRUE(QTest::qWaitFor(ended, PatienceMs)) << feed->Notice().toStdString();
        EXPECT_EQ(feed->FramesReceived() > 0, c.showedFrames);
        // The view tells the operator which camera and what happened, in
        // the operator's language; the backend's own words go to the log,
        // without the camera's password.
        EXPECT_TRUE(feed->Notice().contains(QStringLiteral("Въезд"))) << feed->Notice().toStdString();
        EXPECT_FALSE(feed->Notice().contains(latin)) << feed->Notice().toStdString();
        if (feed->State() == State::Failed) {
            EXPECT_TRUE(feed->Notice().contains(QString::fromUtf8(c.reason))) << feed->Notice().toStdString();
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            log.seek(logged);
            const QString said = QString::fromUtf8(log.readAll());
            log.close();
            EXPECT_TRUE(said.contains(QStringLiteral("camera feed"))) << said.toStdString();
            EXPECT_FALSE(said.contains(QStringLiteral("secret"))) << said.toStdString();
        }
        EXPECT_TRUE(view->CurrentFrame(0).isNull());

        PressSnapShot();
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text, QStringLiteral("Не удалось получить кадр камеры."));
        EXPECT_EQ(boxes.calls[0].caption, LoadResString(&_S_MESSAGE));
        EXPECT_EQ(boxes.calls[0].icon, QMessageBox::Information);
        EXPECT_FALSE(form->IsFrozen());
        EXPECT_EQ(form->View(), view); // the live view stays
        boxes.calls.clear();
        TearDown();
        form = nullptr;
    }
}

} // namespace
