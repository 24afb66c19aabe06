#include "app/HeadlessMatchRunner.h"

int RunHeadlessMatch(const HeadlessMatchOptions& options) {
    return HeadlessMatch::Play(options);
}
