#include "model/picture/PictureDecodePool.h"

#include <QThread>
#include <algorithm>

#include "model/picture/PictureDecoder.h"

int DecodeThreadCount() { return std::max(1, QThread::idealThreadCount()); }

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
