# The end-to-end tests that wait out real time (the printer's 30-second limit, the calibration's
# pauses) are labelled slow as well, so that `ctest -LE slow` gives a quick loop; the test
# script runs them all. Read by ctest after the discovered tests are added.
foreach(name e2e.TorvekFixture.APrinterThatNeverTakesTheJobIsADeviceErrorInTime
             e2e.Kalibro.ItsLinesStayInTheTerminal
             e2e.RigdFixture.ASetSentAgainAfterAClientsTimeOutTunesTheRadioOnce
             e2e.KalibroRadio.TheAdviceFollowsTheRadioAndASaveAtItReadsEveryChannel
             e2e.KalibroRadio.ARadioThatTakesEveryKeyIsAdvisedFromTheShortestPause
             e2e.FaultFixture.AKillAtAnyMomentOfALoadOrAnEraseLosesNoMemory)
  set_tests_properties(${name} PROPERTIES LABELS "e2e;slow")
endforeach()
# The minute of mixed attack on the servers, a unit test (and so run under every sanitizer) that
# takes its minute and the places' freeing after it.
# The thousand pages opened and closed every way too, for the sanitizers' pace.
# And the minute a page reads nothing of its WebSocket.
foreach(name Attack.AMinuteOfMixedAttackLeavesEveryPlaceFree
             Station.AThousandPagesOpenedAndClosedEveryWayLeaveNone
             SocketBacklog.APageThatReadsNothingForAMinuteCostsNoMemoryAndIsThenSentTheNewest)
  set_tests_properties(${name} PROPERTIES LABELS "unit;slow" TIMEOUT 240)
endforeach()
