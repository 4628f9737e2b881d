// The components through which the rest of the program reaches the mini player. All do nothing while it is closed.
#pragma once
