// Every test executable runs offscreen in its own temporary home, so no test touches the real one.
// A test program has the least application object its area needs: a core one for the store, one with screens
// but no widgets for the preferences, a widget one for the rest.
#if defined(QM_TEST_WIDGETS)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(QM_TEST_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    for (const char* var :
         {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"}) {
        const QString dir = home.path() + QLatin1Char('/') + QString::fromLatin1(var).toLower();
        QDir().mkpath(dir);
        qputenv(var, dir.toUtf8());
    }
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("Quillmarch"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
