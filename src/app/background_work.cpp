#include "app/background_work.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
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

void runWithProgress(QWidget* parent, const QString& label, const QString& cancelText,
                     const std::function<void(const TProgressFn&)>& work, int showAfterMs) {
  std::atomic<int> permille{0};
  std::atomic<bool> cancelled{false};
  const TProgressFn report = [&](double fraction) {
    permille.store(static_cast<int>(fraction * 1000), std::memory_order_relaxed);
    return !cancelled.load(std::memory_order_relaxed);
  };
  if (!QCoreApplication::instance()) {
    work(report);
    return;
  }
  QEventLoop loop;
  std::exception_ptr failure;
  bool finished = false;
  std::thread worker([&] {
    try {
      work(report);
    } catch (...) {
      failure = std::current_exception();
    }
    QMetaObject::invokeMethod(&loop, [&] {
      finished = true;
      loop.quit();
    }, Qt::QueuedConnection);
  });
  QProgressDialog box(label, cancelText, 0, 1000, parent);
  box.setWindowModality(Qt::WindowModal);
  box.setMinimumDuration(0);
  box.setAutoClose(false);
  box.setAutoReset(false);
  box.reset();
  QObject::connect(&box, &QProgressDialog::canceled, &box, [&] { cancelled = true; });
  QTimer tick;
  int elapsed = 0;
  QObject::connect(&tick, &QTimer::timeout, &box, [&] {
    elapsed += 50;
    if (finished) return;
    if (elapsed >= showAfterMs && !box.isVisible() && !cancelled) box.show();
    if (box.isVisible()) box.setValue(permille.load(std::memory_order_relaxed));
  });
  tick.start(50);
  if (!finished) loop.exec();  // input reaches the box (Cancel); the window behind it is modal-blocked
  worker.join();
  tick.stop();
  box.reset();
  box.hide();
  if (failure) std::rethrow_exception(failure);
}
