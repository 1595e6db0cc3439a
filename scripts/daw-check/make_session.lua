-- Creates a session for the host check (run by ardour7-lua from daw-check.sh):
-- QM_INSTANCES MIDI tracks, each a fixed chord (chord.lua) into Quenmora in
-- format QM_FORMAT (lv2, vst2, vst3). The first instance loads the LV2
-- preset QM_PRESET (LV2 only) and then gets QM_EDIT_ID set to
-- QM_EDIT_VALUE (the plain value for LV2, the host's 0..1 otherwise).
-- Prints what Ardour lists and shows, one "key: value" line each.
local function say (...) local t = {} for _, v in ipairs ({...}) do t[#t + 1] = tostring (v) end io.stderr:write (table.concat (t, " ") .. "\n") end
local format = os.getenv ("QM_FORMAT")
local rate = tonumber (os.getenv ("QM_RATE"))
local kinds = { lv2 = { ARDOUR.PluginType.LV2, "urn:tallowin:quenmora" },
                vst2 = { ARDOUR.PluginType.LXVST, "Quenmora" },
                vst3 = { ARDOUR.PluginType.VST3, "Quenmora" } }

AudioEngine:set_backend ("None (Dummy)", "", "")
local s = create_session (os.getenv ("QM_DIR"), os.getenv ("QM_NAME"), rate)
assert (s, "no session")
local info = ARDOUR.LuaAPI.new_plugin_info (kinds[format][2], kinds[format][1])
assert (not info:isnil (), "Ardour does not know the " .. format .. " plug-in")

local presets = info:get_presets (false):table ()
say ("presets listed:", #presets)
if #presets > 0 then say ("first preset:", presets[1].label) say ("last preset:", presets[#presets].label) end

-- The automation control of a parameter as Ardour names it: by the
-- parameter's name (LV2 control ports, VST parameters).
local function control (insert, name)
	local auto = insert:to_automatable ()
	for p in auto:all_automatable_params ():iter () do
		local ac = auto:automation_control (p, false)
		if ac:name () == name then return ac end
	end
end

for i = 1, tonumber (os.getenv ("QM_INSTANCES")) do
	local tracks = s:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1), ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
		true, info, nil, nil, 1, "Quenmora " .. i, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
	local track = tracks:front ()
	local insert = track:nth_plugin (0):to_insert ()
	assert (track:add_processor_by_index (ARDOUR.LuaAPI.new_luaproc (s, "QM Chord"), 0, nil, true) == 0, "no chord")
	local plugin = insert:plugin (0)
	local tune = control (insert, "Master Tune")
	local cutoff = control (insert, "Cutoff")
	say ("Master Tune shown:", tune and tune:get_value () or "no control")
	if i == 1 then
		local uri = os.getenv ("QM_PRESET") or ""
		if uri ~= "" then
			local preset = plugin:preset_by_uri (uri)
			assert (preset, "no preset " .. uri)
			say ("preset loaded:", preset.label, plugin:load_preset (preset))
			ARDOUR.LuaAPI.usleep (300000) -- a few cycles: LV2 values arrive while the plug-in runs
			say ("Master Tune shown after the preset:", tune and tune:get_value () or "no control")
			say ("Cutoff shown after the preset:", cutoff and cutoff:get_value () or "no control")
		end
		local edited = control (insert, os.getenv ("QM_EDIT_NAME"))
		assert (edited, "no control " .. os.getenv ("QM_EDIT_NAME"))
		edited:set_value (tonumber (os.getenv ("QM_EDIT_VALUE")), PBD.GroupControlDisposition.NoGroup)
		ARDOUR.LuaAPI.usleep (300000)
		say ("edited:", edited:name (), edited:get_value ())
	end
end
s:save_state ("", false, false, false, false, false)
close_session ()
