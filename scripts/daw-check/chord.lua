-- A Lua DSP script for the host check (daw-check.sh installs it into the
-- check's own Ardour settings): MIDI notes of a fixed chord at fixed
-- cycles from the session start, so every export plays the same notes.
ardour { ["type"] = "dsp", name = "QM Chord", category = "Utility", license = "MIT", author = "Quenmora checks",
	description = [[Plays a fixed chord from the start of the session, for the host checks.]] }

function dsp_ioconfig () return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } } end

local keys = { 57, 64, 69, 72 }
local on_at = 4800
local off_at = 4800 + 60000

function dsp_run (_, _, n_samples)
	assert (type (midiout) == "table")
	if not Session:transport_rolling () then return end
	local pos = Session:transport_sample ()
	local m = 1
	for _, ev in ipairs ({ { on_at, 0x90 }, { off_at, 0x80 } }) do
		local t = ev[1]
		-- At the start of the cycle that holds the event: the position Ardour
		-- reports while exporting can be off by part of a cycle, which would
		-- move a sample-accurate note from one export to the next.
		if t >= pos and t < pos + n_samples then
			for _, k in ipairs (keys) do
				midiout[m] = { time = 1, data = { ev[2], k, 100 } }
				m = m + 1
			end
		end
	end
end
