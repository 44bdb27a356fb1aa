// Reading packed server records: a record is copied out of the message only
// after its size checked out, so handlers work on an aligned, typed copy.
#pragma once

#include "common/records/PackedRecord.h"

namespace orrick {

// The shared record reading: sizes, outcomes and requests.
using tc::ReadExact;
using tc::ReadPrefix;
using tc::MakeRequest;
using tc::ReadResult;
using tc::Request;
using tc::SizeRule;
using tc::TakeRecord;

}  // namespace orrick
