#include "model/picture/PictureDecodePool.h"

#include <QThread>
#include <algorithm>

#include "model/picture/PictureDecoder.h"

namespace {

int& ChosenThreadCount() {
    static int chosen = 0;
    return chosen;
}

}  // namespace

int DecodeThreadCount() {
    return ChosenThreadCount() > 0 ? ChosenThreadCount() : std::max(1, QThread::idealThreadCount());
}

void SetDecodeThreadCount(int threads) { ChosenThreadCount() = std::max(0, threads); }

PictureDecodePool::PictureDecodePool(int threads) : threads_(threads > 0 ? threads : DecodeThreadCount()) {
    // The one process-wide setting decoding touches is made here, on the caller's thread,
    // before any worker starts, so the workers only read it.
    SetPictureAllocationLimit();
    if (threads_ <= 1) return;
    pool_ = std::make_unique<QThreadPool>();
    pool_->setMaxThreadCount(threads_);
}

PictureDecodePool::~PictureDecodePool() {
    if (pool_) pool_->waitForDone();
}

void PictureDecodePool::Run(std::function<void()> work) {
    if (pool_) pool_->start(std::move(work));
    else work();
}
