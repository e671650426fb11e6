#include "app/background_work.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <exception>
#include <thread>

void runInBackground(QWidget* parent, const QString& label, const std::function<void()>& work, int showAfterMs) {
  // Without an event loop to wait in (no application yet) the work simply runs here.
  if (!QCoreApplication::instance()) {
    work();
    return;
  }
  QEventLoop loop;
  std::exception_ptr failure;
  bool finished = false;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    QMetaObject::invokeMethod(&loop, [&] {
      finished = true;
      loop.quit();
    }, Qt::QueuedConnection);
  });
  QProgressDialog box(label, QString(), 0, 0, parent);  // a busy box: no steps, no cancel
  box.setWindowModality(Qt::WindowModal);
  box.setMinimumDuration(0);
  box.setAutoClose(false);
  box.setAutoReset(false);
  box.reset();  // hidden until the timer shows it
  QTimer show;
  show.setSingleShot(true);
  QObject::connect(&show, &QTimer::timeout, &box, [&] {
    if (!finished) box.show();
  });
  show.start(showAfterMs);
  if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker.join();
  box.hide();
  if (failure) std::rethrow_exception(failure);
}
