<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB">
<context>
    <name>AboutTagWidget</name>
    <message>
        <location filename="../../app/forms/abouttagwidget.ui" line="+9"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Driver Version</source>
        <translation>Driver Version</translation>
    </message>
    <message>
        <location line="+13"/>
        <location filename="../../app/tabs/abouttagwidget.cpp" line="+179"/>
        <source>Hardware Version</source>
        <translation>Hardware Version</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Product Model</source>
        <translation>Product Model</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Change</source>
        <translation>Change</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Product ID</source>
        <translation>Product ID</translation>
    </message>
    <message>
        <location line="+13"/>
        <location filename="../../app/tabs/abouttagwidget.cpp" line="-3"/>
        <source>Product SN</source>
        <translation>Product SN</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Run Count</source>
        <translation>Run Count</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <location filename="../../app/tabs/abouttagwidget.cpp" line="+27"/>
        <source>Model Update</source>
        <translation>Model Update</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Tip</source>
        <translation>Tip</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Clear the current product run count</source>
        <translation>Clear the current product run count</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Are you sure to clear now?</source>
        <translation>Are you sure to clear now?</translation>
    </message>
</context>
<context>
    <name>AdminLock</name>
    <message>
        <location filename="../../app/pages/adminlock.cpp" line="+8"/>
        <source>Sign in as administrator to change</source>
        <translation>Sign in as administrator to change</translation>
    </message>
</context>
<context>
    <name>AdvancedTagWidget</name>
    <message>
        <location filename="../../app/forms/advancedtagwidget.ui" line="+9"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Reciprocating Motion</source>
        <translation>Reciprocating Motion</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Forward Wait</source>
        <translation>Forward Wait</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+17"/>
        <location line="+34"/>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <location line="-46"/>
        <source>Reverse Wait</source>
        <translation>Reverse Wait</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Record Data</source>
        <translation>Record Data</translation>
    </message>
    <message>
        <location line="+5"/>
        <location filename="../../app/tabs/advancedtagwidget.cpp" line="+122"/>
        <location line="+24"/>
        <location line="+39"/>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Chart</source>
        <translation>Chart</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Read Cycle</source>
        <translation>Read Cycle</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Clear Chart</source>
        <translation>Clear Chart</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Read Data</source>
        <translation>Read Data</translation>
    </message>
    <message>
        <location line="+5"/>
        <location filename="../../app/tabs/advancedtagwidget.cpp" line="-39"/>
        <location line="+1"/>
        <location line="+25"/>
        <location line="+13"/>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Digital Twin</source>
        <translation>Digital Twin</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Visualization</source>
        <translation>Visualization</translation>
    </message>
    <message>
        <location line="+6"/>
        <location filename="../../app/tabs/advancedtagwidget.cpp" line="-35"/>
        <source>Open</source>
        <comment>Visualization Open</comment>
        <translation>Open</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Boot Settings</source>
        <translation>Boot Settings</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Boot Animation</source>
        <translation>Boot Animation</translation>
    </message>
    <message>
        <location filename="../../app/tabs/advancedtagwidget.cpp" line="-21"/>
        <source>Changes need sign-in</source>
        <translation>Changes need sign-in</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>While nobody is signed in, every change to a device is refused; reading, monitoring, export and compare still work.</source>
        <translation>While nobody is signed in, every change to a device is refused; reading, monitoring, export and compare still work.</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+25"/>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <location line="-23"/>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>AlarmSettingsTabWidget</name>
    <message>
        <location filename="../../app/forms/alarmsettingstabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Alarm Parameters</source>
        <translation>Alarm Parameters</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Over-Limit Min</source>
        <translation>Over-Limit Min</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Over-Limit Max</source>
        <translation>Over-Limit Max</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Over-Speed Threshold</source>
        <translation>Over-Speed Threshold</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Over-Current Threshold</source>
        <translation>Over-Current Threshold</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Curve-Planning Threshold</source>
        <translation>Curve-Planning Threshold</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Under-Temp. Threshold</source>
        <translation>Under-Temp. Threshold</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+18"/>
        <source>0.01 °C</source>
        <translation>0.01 °C</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>Over-Temp. Threshold</source>
        <translation>Over-Temp. Threshold</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Under-Voltage  Threshold</source>
        <translation>Under-Voltage  Threshold</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+18"/>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>Over-Voltage Threshold</source>
        <translation>Over-Voltage Threshold</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Set</source>
        <translation>Set</translation>
    </message>
</context>
<context>
    <name>BaseControlTabWidget</name>
    <message>
        <location filename="../../app/forms/basecontroltabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Base Parameters</source>
        <translation>Base Parameters</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Pos Control Mode</source>
        <translation>Pos Control Mode</translation>
    </message>
    <message>
        <location line="+25"/>
        <location line="+92"/>
        <location line="+61"/>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <location line="-146"/>
        <location line="+92"/>
        <location line="+61"/>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <location line="-141"/>
        <source>Power On Switch</source>
        <translation>Power On Switch</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Motor Calib Check</source>
        <translation>Motor Calib Check</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+31"/>
        <location line="+61"/>
        <source>Enable</source>
        <translation>Enable</translation>
    </message>
    <message>
        <location line="-85"/>
        <location line="+31"/>
        <location line="+61"/>
        <source>Disable</source>
        <translation>Disable</translation>
    </message>
    <message>
        <location line="-85"/>
        <source>Motor Auto Zero</source>
        <translation>Motor Auto Zero</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Motor Auto Enable</source>
        <translation>Motor Auto Enable</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>Built-in Demo</source>
        <translation>Built-in Demo</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Auto Run</source>
        <translation>Auto Run</translation>
    </message>
    <message>
        <location line="+72"/>
        <source>Motor Direction</source>
        <translation>Motor Direction</translation>
    </message>
    <message>
        <location line="+23"/>
        <location line="+37"/>
        <source>QToolButton{background: #656566;}
QToolButton:pressed{background-color: #444444;}</source>
        <translation>QToolButton{background: #656566;}
QToolButton:pressed{background-color: #444444;}</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Movement Mode</source>
        <translation>Movement Mode</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Absolute</source>
        <translation>Absolute</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Increment</source>
        <translation>Increment</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Lock Rotor Mode</source>
        <translation>Lock Rotor Mode</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Release</source>
        <translation>Release</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Hold</source>
        <translation>Hold</translation>
    </message>
    <message>
        <location line="-185"/>
        <source>Inner grip: the jaws close onto the part</source>
        <translation>Inner grip: the jaws close onto the part</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Outer grip: the jaws open against the part</source>
        <translation>Outer grip: the jaws open against the part</translation>
    </message>
</context>
<context>
    <name>BootSplash</name>
    <message>
        <location filename="../../app/bootsplash.cpp" line="+148"/>
        <source>Starting...</source>
        <translation>Starting...</translation>
    </message>
</context>
<context>
    <name>BusMonitorView</name>
    <message>
        <location filename="../../app/diag/busmonitorview.cpp" line="+158"/>
        <source>Listening on %1 stopped: %2</source>
        <translation>Listening on %1 stopped: %2</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+22"/>
        <source>Id</source>
        <translation>Id</translation>
    </message>
    <message>
        <location line="-21"/>
        <source>All ids</source>
        <translation>All ids</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>All functions</source>
        <translation>All functions</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Exceptions</source>
        <translation>Exceptions</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Garbled</source>
        <translation>Garbled</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Register name or address (0x0412)</source>
        <translation>Register name or address (0x0412)</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+83"/>
        <source>Resume</source>
        <translation>Resume</translation>
    </message>
    <message>
        <location line="-83"/>
        <location line="+83"/>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <location line="-82"/>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save as pcap...</source>
        <translation>Save as pcap...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Device id</source>
        <translation>Device id</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Req.</source>
        <translation>Req.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Requests</source>
        <translation>Requests</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rep.</source>
        <translation>Rep.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Replies, exception replies included</source>
        <translation>Replies, exception replies included</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Exc.</source>
        <translation>Exc.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Exception replies</source>
        <translation>Exception replies</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lost</source>
        <translation>Lost</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Requests that no reply answered</source>
        <translation>Requests that no reply answered</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Garb.</source>
        <translation>Garb.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Garbled frames where this device&apos;s reply was due</source>
        <translation>Garbled frames where this device&apos;s reply was due</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Med. ms</source>
        <translation>Med. ms</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Median reply time: from the end of the request to the end of the reply, as exact as the adapter&apos;s latency timer allows</source>
        <translation>Median reply time: from the end of the request to the end of the reply, as exact as the adapter&apos;s latency timer allows</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>p95 ms</source>
        <translation>p95 ms</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>95th percentile of the reply time</source>
        <translation>95th percentile of the reply time</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Listens without ever transmitting: the port is opened read-only.</source>
        <translation>Listens without ever transmitting: the port is opened read-only.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Choose the port of the adapter on the bus first.</source>
        <translation>Choose the port of the adapter on the bus first.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 is the port of the window&apos;s own connection. Listen on a second adapter on the same wires.</source>
        <translation>%1 is the port of the window&apos;s own connection. Listen on a second adapter on the same wires.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 cannot be opened: %2</translation>
    </message>
    <message>
        <location line="+78"/>
        <source>%1 of %2 frames (paused)</source>
        <translation>%1 of %2 frames (paused)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>%1 of %2 frames</source>
        <translation>%1 of %2 frames</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>none</source>
        <translation>none</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Listening on %1, %2 bytes</source>
        <translation>Listening on %1, %2 bytes</translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>Stopped, %n frames captured</source>
        <translation>
            <numerusform>Stopped, %n frame captured</numerusform>
            <numerusform>Stopped, %n frames captured</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Stopped</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>Save as pcap</source>
        <translation>Save as pcap</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Capture files (*.pcap)</source>
        <translation>Capture files (*.pcap)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Saving %1 failed: %2</source>
        <translation>Saving %1 failed: %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Capture saved to %1</source>
        <translation>Capture saved to %1</translation>
    </message>
</context>
<context>
    <name>BusRow</name>
    <message>
        <location filename="../../model/busrow.cpp" line="+61"/>
        <source>read coils</source>
        <translation>read coils</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>read discrete inputs</source>
        <translation>read discrete inputs</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>read holding registers</source>
        <translation>read holding registers</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>read input registers</source>
        <translation>read input registers</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>write single coil</source>
        <translation>write single coil</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>write single register</source>
        <translation>write single register</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>read exception status</source>
        <translation>read exception status</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>diagnostics</source>
        <translation>diagnostics</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>get comm event counter</source>
        <translation>get comm event counter</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>get comm event log</source>
        <translation>get comm event log</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>write multiple coils</source>
        <translation>write multiple coils</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>write multiple registers</source>
        <translation>write multiple registers</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>report server id</source>
        <translation>report server id</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>mask write register</source>
        <translation>mask write register</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>read/write multiple registers</source>
        <translation>read/write multiple registers</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>read device identification</source>
        <translation>read device identification</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>function %1</source>
        <translation>function %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>read</source>
        <translation>read</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>write</source>
        <translation>write</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>read/write</source>
        <translation>read/write</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>garbled (%1 bytes, %2): %3</source>
        <translation>garbled (%1 bytes, %2): %3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>id %1 %2</source>
        <translation>id %1 %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>id %1 exception %2 (%3) to %4</source>
        <translation>id %1 exception %2 (%3) to %4</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>bits</source>
        <translation>bits</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>registers</source>
        <translation>registers</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1, %2 %3</source>
        <translation>%1, %2 %3</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>; read %1</source>
        <translation>; read %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 %2 = %3</source>
        <translation>%1 %2 = %3</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+1"/>
        <source>%1 ok %2</source>
        <translation>%1 ok %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 %2: %3</source>
        <translation>%1 %2: %3</translation>
    </message>
</context>
<context>
    <name>BusStatistics</name>
    <message>
        <location filename="../../model/busstatistics.cpp" line="+130"/>
        <source>no device</source>
        <translation>no device</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>id %1</source>
        <translation>id %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1: %2 requests, %3 replies (%4 exceptions), %5 no reply, %6 garbled</source>
        <translation>%1: %2 requests, %3 replies (%4 exceptions), %5 no reply, %6 garbled</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>, reply %1 ms median, %2 ms p95</source>
        <translation>, reply %1 ms median, %2 ms p95</translation>
    </message>
</context>
<context>
    <name>BusTableModel</name>
    <message>
        <location filename="../../app/diag/bustablemodel.cpp" line="+208"/>
        <source>to device</source>
        <translation>to device</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>from device</source>
        <translation>from device</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>garbled</source>
        <translation>garbled</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 (exception)</source>
        <translation>%1 (exception)</translation>
    </message>
    <message numerus="yes">
        <location line="+6"/>
        <source>garbled (%n bytes): %1</source>
        <translation>
            <numerusform>garbled (%n byte): %1</numerusform>
            <numerusform>garbled (%n bytes): %1</numerusform>
        </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>exception %1: %2</source>
        <translation>exception %1: %2</translation>
    </message>
    <message numerus="yes">
        <location line="+6"/>
        <source>%n registers from 0x%1</source>
        <translation>
            <numerusform>%n register from 0x%1</numerusform>
            <numerusform>%n registers from 0x%1</numerusform>
        </translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Direction</source>
        <translation>Direction</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Id</source>
        <translation>Id</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Function</source>
        <translation>Function</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Registers and values</source>
        <translation>Registers and values</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reply ms</source>
        <translation>Reply ms</translation>
    </message>
</context>
<context>
    <name>CanSettingsWidget</name>
    <message>
        <location filename="../../app/connect/cansettingswidget.cpp" line="+21"/>
        <source>CAN is not available in this version. Choose Modbus RTU, Modbus TCP or Modbus ROT to connect.</source>
        <translation>CAN is not available in this version. Choose Modbus RTU, Modbus TCP or Modbus ROT to connect.</translation>
    </message>
</context>
<context>
    <name>CommuniSettingsTabWidget</name>
    <message>
        <location filename="../../app/forms/communisettingstabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Modbus Config</source>
        <translation>Modbus Config</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Slave ID</source>
        <translation>Slave ID</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Baud Rate</source>
        <translation>Baud Rate</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Data Format</source>
        <translation>Data Format</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Response Cycle</source>
        <translation>Response Cycle</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <location filename="../../app/pages/communisettingstabwidget.cpp" line="+45"/>
        <source>Odd</source>
        <translation>Odd</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Even</source>
        <translation>Even</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 Parity, %2 Data bits, %3 Stop Bit</source>
        <translation>%1 Parity, %2 Data bits, %3 Stop Bit</translation>
    </message>
</context>
<context>
    <name>ConfigDocument</name>
    <message>
        <location filename="../../model/configdocument.cpp" line="+164"/>
        <source>Nothing to export: no register values have been read from a device</source>
        <translation>Nothing to export: no register values have been read from a device</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Nothing to export: no region was chosen</source>
        <translation>Nothing to export: no region was chosen</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>JSON parse error: %1</source>
        <translation>JSON parse error: %1</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Cannot open file for reading: %1</source>
        <translation>Cannot open file for reading: %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+7"/>
        <source>File is too large: %1 bytes</source>
        <translation>File is too large: %1 bytes</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Region cannot be imported: %1</source>
        <translation>Region cannot be imported: %1</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Invalid address format: %1</source>
        <translation>Invalid address format: %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+31"/>
        <source>Invalid value for register: %1</source>
        <translation>Invalid value for register: %1</translation>
    </message>
    <message>
        <location line="-27"/>
        <source>Invalid config for register: %1</source>
        <translation>Invalid config for register: %1</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Register out of range: %1</source>
        <translation>Register out of range: %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Register outside its region: %1</source>
        <translation>Register outside its region: %1</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Value refused for register %1: %2</source>
        <translation>Value refused for register %1: %2</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>File path is empty</source>
        <translation>File path is empty</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Invalid JSON format: missing &apos;registers&apos; section</source>
        <translation>Invalid JSON format: missing &apos;registers&apos; section</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The user manually canceled the import</source>
        <translation>The user manually canceled the import</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>File parsing failed: missing &apos;Region&apos; field</source>
        <translation>File parsing failed: missing &apos;Region&apos; field</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The communication thread has no context</source>
        <translation>The communication thread has no context</translation>
    </message>
</context>
<context>
    <name>ConfigImportSession</name>
    <message>
        <location filename="../../model/configimportsession.cpp" line="+119"/>
        <source>reading it back failed: %1</source>
        <translation>reading it back failed: %1</translation>
    </message>
</context>
<context>
    <name>ConfigManagerDialog</name>
    <message>
        <location filename="../../app/forms/configmanagerdialog.ui" line="+14"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Config Import/Export</source>
        <translation>Config Import/Export</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Base Control</source>
        <translation>Base Control</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Multi Pos</source>
        <translation>Multi Pos</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Digital I/O</source>
        <translation>Digital I/O</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Motor Base</source>
        <translation>Motor Base</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>PID</source>
        <translation>PID</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Curve Plan</source>
        <translation>Curve Plan</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Zero Func</source>
        <translation>Zero Func</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Communi.</source>
        <translation>Communi.</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ConfigManagerWidget</name>
    <message>
        <location filename="../../app/forms/configmanagerwidget.ui" line="+14"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <location filename="../../app/config/configmanagerwidget.cpp" line="+191"/>
        <location line="+45"/>
        <location line="+3"/>
        <source>Config Export</source>
        <translation>Config Export</translation>
    </message>
    <message>
        <location line="-38"/>
        <source>Save File</source>
        <translation>Save File</translation>
    </message>
    <message>
        <location line="-90"/>
        <location line="+99"/>
        <source>Load File</source>
        <translation>Load File</translation>
    </message>
    <message>
        <location line="+59"/>
        <location line="+25"/>
        <location line="+11"/>
        <source>Config Import</source>
        <translation>Config Import</translation>
    </message>
    <message>
        <location line="-124"/>
        <source>The device is not connected</source>
        <translation>The device is not connected</translation>
    </message>
    <message>
        <location line="+56"/>
        <source>Export succeeded: %1 registers saved</source>
        <translation>Export succeeded: %1 registers saved</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Export failed</source>
        <translation>Export failed</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Entries written: %1 (%2 registers)</source>
        <translation>Entries written: %1 (%2 registers)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Entries skipped: %1</source>
        <translation>Entries skipped: %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Not marked for import: %1</source>
        <translation>Not marked for import: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Entries failed: %1</source>
        <translation>Entries failed: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Entries not sent after the import stopped: %1</source>
        <translation>Entries not sent after the import stopped: %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Import failed</source>
        <translation>Import failed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Import succeeded</source>
        <translation>Import succeeded</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Import finished with skipped entries</source>
        <translation>Import finished with skipped entries</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>The file is for device type &quot;%1&quot;; nothing was written</source>
        <translation>The file is for device type &quot;%1&quot;; nothing was written</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>This file was made for another device type</source>
        <translation>This file was made for another device type</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The file is for &quot;%1&quot;, this device is a &quot;%2&quot;. Writing it may set wrong values. Import it anyway?</source>
        <translation>The file is for &quot;%1&quot;, this device is a &quot;%2&quot;. Writing it may set wrong values. Import it anyway?</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Nothing to import: the chosen regions hold no entry that can be written</source>
        <translation>Nothing to import: the chosen regions hold no entry that can be written</translation>
    </message>
    <message>
        <location line="+62"/>
        <source>The connection ended during the import; %1 registers were written before</source>
        <translation>The connection ended during the import; %1 registers were written before</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Writing register %1 failed; %2 registers were written before</source>
        <translation>Writing register %1 failed; %2 registers were written before</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The device keeps other values than written for %1</source>
        <translation>The device keeps other values than written for %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The import was cancelled; %1 registers were written before</source>
        <translation>The import was cancelled; %1 registers were written before</translation>
    </message>
    <message>
        <location line="-309"/>
        <source>Compare with file...</source>
        <translation>Compare with file...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Changes since connecting...</source>
        <translation>Changes since connecting...</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+13"/>
        <source>Compare with file</source>
        <translation>Compare with file</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The file cannot be compared</source>
        <translation>The file cannot be compared</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Changes since connecting</source>
        <translation>Changes since connecting</translation>
    </message>
    <message>
        <location line="+266"/>
        <source>Writing register %1 failed (%2); %3 registers were written before</source>
        <translation>Writing register %1 failed (%2); %3 registers were written before</translation>
    </message>
</context>
<context>
    <name>ConnectTagWidget</name>
    <message>
        <location filename="../../app/forms/connecttagwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Connect Mode</source>
        <translation>Connect Mode</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Checks the port, the line and the device ids, and finds settings that work; nothing is written to the device</source>
        <translation>Checks the port, the line and the device ids, and finds settings that work; nothing is written to the device</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Diagnose connection...</source>
        <translation>Diagnose connection...</translation>
    </message>
    <message>
        <location filename="../../app/tabs/connecttagwidget.cpp" line="+33"/>
        <location line="+304"/>
        <source>Virtual Gripper</source>
        <translation>Virtual Gripper</translation>
    </message>
    <message>
        <location line="-132"/>
        <source>The connection uses the line: disconnect to search it.</source>
        <translation>The connection uses the line: disconnect to search it.</translation>
    </message>
    <message>
        <location line="+136"/>
        <source>First start: no USB serial adapter was found, so the virtual gripper is proposed. Plug in an adapter and choose Modbus RTU to reach a device.</source>
        <translation>First start: no USB serial adapter was found, so the virtual gripper is proposed. Plug in an adapter and choose Modbus RTU to reach a device.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>First start: the USB serial adapter %1 is proposed. &quot;Find devices&quot; asks which grippers answer on it.</source>
        <translation>First start: the USB serial adapter %1 is proposed. &quot;Find devices&quot; asks which grippers answer on it.</translation>
    </message>
</context>
<context>
    <name>ConnectionDoctor</name>
    <message>
        <location filename="../../model/connectiondoctor.cpp" line="+108"/>
        <source>Cancelled before a conclusion.</source>
        <translation>Cancelled before a conclusion.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>%1 does not exist.</source>
        <translation>%1 does not exist.</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../model/connectiondoctorsearch.cpp" line="+148"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+10"/>
        <source>Port exists</source>
        <translation>Port exists</translation>
    </message>
    <message>
        <location line="-7"/>
        <source>The port %1 does not exist: check its name and that the adapter is plugged in.</source>
        <translation>The port %1 does not exist: check its name and that the adapter is plugged in.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 belongs to user %2 and group %3, mode %4.</source>
        <translation>%1 belongs to user %2 and group %3, mode %4.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 exists.</source>
        <translation>%1 exists.</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+19"/>
        <location line="+13"/>
        <location line="+7"/>
        <source>Port can be opened</source>
        <translation>Port can be opened</translation>
    </message>
    <message>
        <location line="-38"/>
        <source>%1 opens for reading and writing.</source>
        <translation>%1 opens for reading and writing.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Opening %1: %2</source>
        <translation>Opening %1: %2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>User %1 is not in group %2.</source>
        <translation>User %1 is not in group %2.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Join the group %1 that owns the port: sudo usermod -aG %1 %2, then log out and in again.</source>
        <translation>Join the group %1 that owns the port: sudo usermod -aG %1 %2, then log out and in again.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Group %1 owns the port but may not use it either.</source>
        <translation>Group %1 owns the port but may not use it either.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Only %1 may open it. Give the port to a group you are in with a udev rule, for example: SUBSYSTEM==&quot;tty&quot;, KERNEL==&quot;%2&quot;, GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot;; then join that group.</source>
        <translation>Only %1 may open it. Give the port to a group you are in with a udev rule, for example: SUBSYSTEM==&quot;tty&quot;, KERNEL==&quot;%2&quot;, GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot;; then join that group.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Permission denied: user %1 may not open %2.</source>
        <translation>Permission denied: user %1 may not open %2.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No permission to open %1. %2</source>
        <translation>No permission to open %1. %2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Held by %1 (process %2).</source>
        <translation>Held by %1 (process %2).</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The system does not say which process holds it.</source>
        <translation>The system does not say which process holds it.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 is in use by another program.</source>
        <translation>%1 is in use by another program.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 is busy: close the program that holds it, then try again.</source>
        <translation>%1 is busy: close the program that holds it, then try again.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 cannot be opened.</source>
        <translation>%1 cannot be opened.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 cannot be opened: %2.</source>
        <translation>%1 cannot be opened: %2.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Also open in %1 (process %2).</source>
        <translation>Also open in %1 (process %2).</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Processes of other users could not be looked into.</source>
        <translation>Processes of other users could not be looked into.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Other programs on the port</source>
        <translation>Other programs on the port</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>ModemManager probes new serial ports for modems and brltty takes USB serial adapters for braille displays; either disturbs Modbus on the line.</source>
        <translation>ModemManager probes new serial ports for modems and brltty takes USB serial adapters for braille displays; either disturbs Modbus on the line.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 uses the port.</source>
        <translation>%1 uses the port.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 uses %2. Stop it (sudo systemctl stop ModemManager), or make it leave the port alone (a udev rule with ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;); remove brltty if no braille display is used.</source>
        <translation>%1 uses %2. Stop it (sudo systemctl stop ModemManager), or make it leave the port alone (a udev rule with ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;); remove brltty if no braille display is used.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>No other program has the port open.</source>
        <translation>No other program has the port open.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No other program of this user has the port open.</source>
        <translation>No other program of this user has the port open.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Other programs have the port open; they may take the replies.</source>
        <translation>Other programs have the port open; they may take the replies.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>USB adapter latency timer</source>
        <translation>USB adapter latency timer</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Not a USB adapter with a latency timer.</source>
        <translation>Not a USB adapter with a latency timer.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 holds %2 ms.</source>
        <translation>%1 holds %2 ms.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The latency timer is %1 ms.</source>
        <translation>The latency timer is %1 ms.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The latency timer is %1 ms: each reply may wait up to %1 ms in the adapter (about %2 ms on average per request).</source>
        <translation>The latency timer is %1 ms: each reply may wait up to %1 ms in the adapter (about %2 ms on average per request).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Set it to 1 ms until the adapter is unplugged: echo 1 | sudo tee %1</source>
        <translation>Set it to 1 ms until the adapter is unplugged: echo 1 | sudo tee %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Or for good, with a udev rule: ACTION==&quot;add&quot;, SUBSYSTEM==&quot;usb-serial&quot;, KERNEL==&quot;%1&quot;, ATTR{latency_timer}=&quot;1&quot;</source>
        <translation>Or for good, with a udev rule: ACTION==&quot;add&quot;, SUBSYSTEM==&quot;usb-serial&quot;, KERNEL==&quot;%1&quot;, ATTR{latency_timer}=&quot;1&quot;</translation>
    </message>
    <message>
        <location filename="../../model/connectiondoctorsearch.cpp" line="-87"/>
        <source>device %1 answers</source>
        <translation>device %1 answers</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>a gateway answers for id %1 with exception %2 (%3)</source>
        <translation>a gateway answers for id %1 with exception %2 (%3)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>device %1 answers with exception %2 (%3)</source>
        <translation>device %1 answers with exception %2 (%3)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>silence</source>
        <translation>silence</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>bytes but no valid reply: %1</source>
        <translation>bytes but no valid reply: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the port failed: %1</source>
        <translation>the port failed: %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>No device answers.</source>
        <translation>No device answers.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>One device answers.</source>
        <translation>One device answers.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>%1 devices answer.</source>
        <translation>%1 devices answer.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Adapter echo</source>
        <translation>Adapter echo</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Asked device %1 at %2: %3.</source>
        <translation>Asked device %1 at %2: %3.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The port failed when the request was sent.</source>
        <translation>The port failed when the request was sent.</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+47"/>
        <source>%1 failed: %2.</source>
        <translation>%1 failed: %2.</translation>
    </message>
    <message>
        <location line="-41"/>
        <source>The adapter echoes what it sends: its own request came back. Set Adapter echo to Remove (tarvikctl --echo remove).</source>
        <translation>The adapter echoes what it sends: its own request came back. Set Adapter echo to Remove (tarvikctl --echo remove).</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>No echo: none of the request&apos;s own bytes came back.</source>
        <translation>No echo: none of the request&apos;s own bytes came back.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Line settings</source>
        <translation>Line settings</translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+86"/>
        <location line="+46"/>
        <location line="+116"/>
        <source>id %1 at %2</source>
        <translation>id %1 at %2</translation>
    </message>
    <message>
        <location line="-243"/>
        <source>The port failed during the search.</source>
        <translation>The port failed during the search.</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+80"/>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <location line="-75"/>
        <location line="+82"/>
        <source>%1, id %2: %3.</source>
        <translation>%1, id %2: %3.</translation>
    </message>
    <message>
        <location line="-75"/>
        <source>Silence at %1.</source>
        <translation>Silence at %1.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Device %1 answers at the settings given, %2.</source>
        <translation>Device %1 answers at the settings given, %2.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Device %1 answers at %2, not at the settings given (%3).</source>
        <translation>Device %1 answers at %2, not at the settings given (%3).</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Bytes arrive, but never a valid frame at any rate and format.</source>
        <translation>Bytes arrive, but never a valid frame at any rate and format.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Bytes arrive but never form a valid reply: A and B swapped, a wrong rate or format, or noise on the line. Check the wiring of A, B and ground, and the termination.</source>
        <translation>Bytes arrive but never form a valid reply: A and B swapped, a wrong rate or format, or noise on the line. Check the wiring of A, B and ground, and the termination.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The adapter&apos;s echo came back, so the PC&apos;s side of the line sends.</source>
        <translation>The adapter&apos;s echo came back, so the PC&apos;s side of the line sends.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Nothing arrives at any rate, format or id.</source>
        <translation>Nothing arrives at any rate, format or id.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Silence: nothing arrives at any rate, format or id from %1 to %2. Check the device&apos;s power, that A, B and ground reach it, and the adapter.</source>
        <translation>Silence: nothing arrives at any rate, format or id from %1 to %2. Check the device&apos;s power, that A, B and ground reach it, and the adapter.</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>No id from %1 to %2 answers at %3.</source>
        <translation>No id from %1 to %2 answers at %3.</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+159"/>
        <source>Device ids</source>
        <translation>Device ids</translation>
    </message>
    <message>
        <location line="-130"/>
        <source>Asked ids %1 to %2 at %3 in %4 s: %5 ms per question on average, each waiting up to %6 ms for an answer.</source>
        <translation>Asked ids %1 to %2 at %3 in %4 s: %5 ms per question on average, each waiting up to %6 ms for an answer.</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Asked ids %1 to %2 at %3 during the line search.</source>
        <translation>Asked ids %1 to %2 at %3 during the line search.</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+118"/>
        <source>Ids that answer: %1.</source>
        <translation>Ids that answer: %1.</translation>
    </message>
    <message>
        <location line="-113"/>
        <source>Ids whose replies arrive damaged while the others&apos; do not: %1. Two devices with the same id answer at once.</source>
        <translation>Ids whose replies arrive damaged while the others&apos; do not: %1. Two devices with the same id answer at once.</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+117"/>
        <source>Device %1 answers at %2. Use: %3</source>
        <translation>Device %1 answers at %2. Use: %3</translation>
    </message>
    <message>
        <location line="-112"/>
        <source>Give each device an id of its own.</source>
        <translation>Give each device an id of its own.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Host accepts the connection</source>
        <translation>Host accepts the connection</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Connecting to %1: %2</source>
        <translation>Connecting to %1: %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 does not accept the connection.</source>
        <translation>%1 does not accept the connection.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Connection refused: nothing listens at %1. Check the address and port, and that the gateway or device is on.</source>
        <translation>Connection refused: nothing listens at %1. Check the address and port, and that the gateway or device is on.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No answer from %1: check the address, the network and any firewall.</source>
        <translation>No answer from %1: check the address, the network and any firewall.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 accepts the connection (%2 ms).</source>
        <translation>%1 accepts the connection (%2 ms).</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Id %1: %2 (%3 ms).</source>
        <translation>Id %1: %2 (%3 ms).</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Device answers</source>
        <translation>Device answers</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device %1 answers.</source>
        <translation>Device %1 answers.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>A gateway answers, but not a device.</source>
        <translation>A gateway answers, but not a device.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No answer to the likely ids.</source>
        <translation>No answer to the likely ids.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Asked ids %1 to %2 in %3 s: %4 ms per question on average, each waiting up to %5 ms for an answer.</source>
        <translation>Asked ids %1 to %2 in %3 s: %4 ms per question on average, each waiting up to %5 ms for an answer.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Ids the gateway answers for with exception 0A or 0B: %1.</source>
        <translation>Ids the gateway answers for with exception 0A or 0B: %1.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ids without an answer: %1.</source>
        <translation>Ids without an answer: %1.</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The gateway answers but no device behind it does: every id got exception 0A (path unavailable) or 0B (target failed to respond), or no answer. Check the gateway&apos;s serial side: wiring, rate and format, and the devices&apos; power and ids.</source>
        <translation>The gateway answers but no device behind it does: every id got exception 0A (path unavailable) or 0B (target failed to respond), or no answer. Check the gateway&apos;s serial side: wiring, rate and format, and the devices&apos; power and ids.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 accepts the connection, but no id from %2 to %3 answers.</source>
        <translation>%1 accepts the connection, but no id from %2 to %3 answers.</translation>
    </message>
</context>
<context>
    <name>ControlTagWidget</name>
    <message>
        <location filename="../../app/forms/controltagwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location filename="../../app/tabs/controltagwidget.cpp" line="+30"/>
        <source>Motion</source>
        <translation>Motion</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Multi Pos</source>
        <translation>Multi Pos</translation>
    </message>
</context>
<context>
    <name>CurvePlanTabWidget</name>
    <message>
        <location filename="../../app/forms/curveplantabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Curve Plan</source>
        <translation>Curve Plan</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Motion Profile Type</source>
        <translation>Motion Profile Type</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Acc Max</source>
        <translation>Acc Max</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+18"/>
        <location line="+18"/>
        <location line="+18"/>
        <source>0.01 r/s³</source>
        <translation>0.01 r/s³</translation>
    </message>
    <message>
        <location line="-47"/>
        <source>Dec Max</source>
        <translation>Dec Max</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Jerk 1 Max</source>
        <translation>Jerk 1 Max</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Jerk 2 Max</source>
        <translation>Jerk 2 Max</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Set</source>
        <translation>Set</translation>
    </message>
</context>
<context>
    <name>DeviceListWidget</name>
    <message>
        <location filename="../../app/pages/devicelistwidget.cpp" line="+251"/>
        <source>Answering</source>
        <translation>Answering</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Answering, with an alarm</source>
        <translation>Answering, with an alarm</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Silent: no answer</source>
        <translation>Silent: no answer</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Adapter unplugged</source>
        <translation>Adapter unplugged</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Not polled yet</source>
        <translation>Not polled yet</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Verified</source>
        <translation>Verified</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Read-back differs</source>
        <translation>Read-back differs</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Sent, no answer</source>
        <translation>Sent, no answer</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Failed: %1</source>
        <translation>Failed: %1</translation>
    </message>
    <message>
        <location line="+79"/>
        <source>Broadcast to every device</source>
        <translation>Broadcast to every device</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Device %1</source>
        <translation>Device %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device %1, product ID %2</source>
        <translation>Device %1, product ID %2</translation>
    </message>
    <message>
        <location line="+56"/>
        <source>Devices on the line</source>
        <translation>Devices on the line</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>A write of a page goes to every ticked device, is read back and gets a result per device; with none ticked it goes to the selected device alone.</source>
        <translation>A write of a page goes to every ticked device, is read back and gets a result per device; with none ticked it goes to the selected device alone.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Set on all selected</source>
        <translation>Set on all selected</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Id 0 is a broadcast: every write goes to every device at once, and no device answers, so nothing is read back.</source>
        <translation>Id 0 is a broadcast: every write goes to every device at once, and no device answers, so nothing is read back.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Compare devices...</source>
        <translation>Compare devices...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Clear results</source>
        <translation>Clear results</translation>
    </message>
</context>
<context>
    <name>DeviceSession</name>
    <message>
        <location filename="../../model/devicesessionwork.cpp" line="+104"/>
        <source>the connection ended before the device answered</source>
        <translation>the connection ended before the device answered</translation>
    </message>
    <message>
        <location filename="../../model/devicesessionhistory.cpp" line="+16"/>
        <source>the history was switched before the device answered</source>
        <translation>the history was switched before the device answered</translation>
    </message>
</context>
<context>
    <name>DiagnoseDialog</name>
    <message>
        <location filename="../../app/connect/diagnosedialog.cpp" line="+135"/>
        <source>Stopping after the current question...</source>
        <translation>Stopping after the current question...</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Skipped</source>
        <translation>Skipped</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Asking %1</source>
        <translation>Asking %1</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Diagnose connection</source>
        <translation>Diagnose connection</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Checking %1 at %2, device %3. Nothing is written to the device.</source>
        <translation>Checking %1 at %2, device %3. Nothing is written to the device.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Checking %1, device %2. Nothing is written to the device.</source>
        <translation>Checking %1, device %2. Nothing is written to the device.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Result</source>
        <translation>Result</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Check and evidence</source>
        <translation>Check and evidence</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Verdict</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Working...</source>
        <translation>Working...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Apply these settings</source>
        <translation>Apply these settings</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>DigitalIOTabWidget</name>
    <message>
        <location filename="../../app/forms/digitaliotabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Digital IO Mode</source>
        <translation>Digital IO Mode</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Digital IO Parameters</source>
        <translation>Digital IO Parameters</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>DIO Window Time</source>
        <translation>DIO Window Time</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Digital Input</source>
        <translation>Digital Input</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+208"/>
        <source>Logic</source>
        <translation>Logic</translation>
    </message>
    <message>
        <location line="-201"/>
        <location line="+208"/>
        <source>Function</source>
        <translation>Function</translation>
    </message>
    <message>
        <location line="-201"/>
        <source>Input 1</source>
        <translation>Input 1</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Input 2</source>
        <translation>Input 2</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Input 3</source>
        <translation>Input 3</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Input 4</source>
        <translation>Input 4</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Input 5</source>
        <translation>Input 5</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Input 6</source>
        <translation>Input 6</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Input 7</source>
        <translation>Input 7</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Input 8</source>
        <translation>Input 8</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Digital Output</source>
        <translation>Digital Output</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Output 1</source>
        <translation>Output 1</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Output 2</source>
        <translation>Output 2</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Output 3</source>
        <translation>Output 3</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Output 4</source>
        <translation>Output 4</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Output 5</source>
        <translation>Output 5</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Output 6</source>
        <translation>Output 6</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Output 7</source>
        <translation>Output 7</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Output 8</source>
        <translation>Output 8</translation>
    </message>
    <message>
        <location filename="../../app/pages/digitaliotabwidget.cpp" line="+111"/>
        <source>Update DIO Mode</source>
        <translation>Update DIO Mode</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Update DI%1 Logic</source>
        <translation>Update DI%1 Logic</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Update DI%1 Func</source>
        <translation>Update DI%1 Func</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Update DO%1 Logic</source>
        <translation>Update DO%1 Logic</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Update DO%1 Func</source>
        <translation>Update DO%1 Func</translation>
    </message>
</context>
<context>
    <name>DoctorProbe</name>
    <message>
        <location filename="../../model/doctorprobe.cpp" line="+28"/>
        <source>the connection settings are not usable</source>
        <translation>the connection settings are not usable</translation>
    </message>
</context>
<context>
    <name>DynamicLineChartView</name>
    <message>
        <location filename="../../app/pages/dynamiclinechartview.cpp" line="+157"/>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>The picture could not be made</source>
        <translation>The picture could not be made</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Export visible window as PNG...</source>
        <translation>Export visible window as PNG...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export visible window as CSV...</source>
        <translation>Export visible window as CSV...</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+10"/>
        <source>Export chart</source>
        <translation>Export chart</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>PNG pictures (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The chart was not exported</source>
        <translation>The chart was not exported</translation>
    </message>
</context>
<context>
    <name>FileSaver</name>
    <message>
        <location filename="../../model/filesaver.cpp" line="+9"/>
        <source>File path is empty</source>
        <translation>File path is empty</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 is not a regular file (a device, pipe or folder); it was left untouched</source>
        <translation>%1 is not a regular file (a device, pipe or folder); it was left untouched</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+20"/>
        <source>Cannot open file for writing: %1</source>
        <translation>Cannot open file for writing: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+8"/>
        <source>Cannot write file: %1</source>
        <translation>Cannot write file: %1</translation>
    </message>
</context>
<context>
    <name>FindDevicesWidget</name>
    <message>
        <location filename="../../app/connect/finddeviceswidget.cpp" line="+364"/>
        <source>The ids are not a list of ids 1..247 such as 1-247 or 1,4,7-9.</source>
        <translation>The ids are not a list of ids 1..247 such as 1-247 or 1,4,7-9.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>This connect mode cannot be searched.</source>
        <translation>This connect mode cannot be searched.</translation>
    </message>
    <message>
        <location line="-31"/>
        <source>Asking id %1 on %2 (%3 of %4)...</source>
        <translation>Asking id %1 on %2 (%3 of %4)...</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Cancelled after %1 of %2 ids: %3 device(s) found on %4.</source>
        <translation>Cancelled after %1 of %2 ids: %3 device(s) found on %4.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>No device answered on %1.</source>
        <translation>No device answered on %1.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 device(s) found on %2.</source>
        <translation>%1 device(s) found on %2.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>A gateway answered for %1 other id(s) with exception 0A/0B: no device behind it responds there.</source>
        <translation>A gateway answered for %1 other id(s) with exception 0A/0B: no device behind it responds there.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The search could not start on %1: %2</source>
        <translation>The search could not start on %1: %2</translation>
    </message>
    <message>
        <location line="+21"/>
        <location line="+5"/>
        <source>Find devices</source>
        <translation>Find devices</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Ids</source>
        <translation>Ids</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The ids to ask: one id, a range A-B or a list such as 1,4,7-9</source>
        <translation>The ids to ask: one id, a range A-B or a list such as 1,4,7-9</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device ID range</source>
        <translation>Device ID range</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ask only the ids of Device ID and Device Num</source>
        <translation>Ask only the ids of Device ID and Device Num</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The connection is being made: search once it is up, or disconnect</source>
        <translation>The connection is being made: search once it is up, or disconnect</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ask the ids on the connected line, between the connection&apos;s own requests, and list each gripper that answers</source>
        <translation>Ask the ids on the connected line, between the connection&apos;s own requests, and list each gripper that answers</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ask the ids on the line set above and list each gripper that answers</source>
        <translation>Ask the ids on the line set above and list each gripper that answers</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Id</source>
        <translation>Id</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Model</source>
        <translation>Model</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Product ID</source>
        <translation>Product ID</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Line</source>
        <translation>Line</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateFlow</name>
    <message>
        <location filename="../../transfer/firmwareupdateflow.cpp" line="+134"/>
        <source>No Modbus connection: the parameters cannot be backed up</source>
        <translation>No Modbus connection: the parameters cannot be backed up</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cannot read the device&apos;s identity: %1</source>
        <translation>Cannot read the device&apos;s identity: %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+106"/>
        <source>Cannot read the parameters: %1</source>
        <translation>Cannot read the parameters: %1</translation>
    </message>
    <message>
        <location line="-103"/>
        <source>Cannot create the folder %1</source>
        <translation>Cannot create the folder %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Cannot save the backup %1: %2</source>
        <translation>Cannot save the backup %1: %2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>No Modbus connection: the restart command cannot be sent</source>
        <translation>No Modbus connection: the restart command cannot be sent</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The restart command was not accepted: %1</source>
        <translation>The restart command was not accepted: %1</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Cannot open %1: %2</source>
        <translation>Cannot open %1: %2</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+35"/>
        <location line="+118"/>
        <source>Stopped by the user</source>
        <translation>Stopped by the user</translation>
    </message>
    <message>
        <location line="-152"/>
        <source>The boot loader did not ask for the firmware within %1 s on %2</source>
        <translation>The boot loader did not ask for the firmware within %1 s on %2</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>No Modbus connection to restore</source>
        <translation>No Modbus connection to restore</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The device did not answer within %1 s after the update: %2</source>
        <translation>The device did not answer within %1 s after the update: %2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>There is no backup to compare with</source>
        <translation>There is no backup to compare with</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>%1: no Modbus connection</source>
        <translation>%1: no Modbus connection</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Ending the connection on %1...</source>
        <translation>Ending the connection on %1...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Backing up the parameters...</source>
        <translation>Backing up the parameters...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Restarting the device and waiting for its boot loader on %1...</source>
        <translation>Restarting the device and waiting for its boot loader on %1...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Waiting up to %1 s for the boot loader to ask for the firmware on %2...</source>
        <translation>Waiting up to %1 s for the boot loader to ask for the firmware on %2...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Sending the firmware on %1...</source>
        <translation>Sending the firmware on %1...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Waiting for the device to answer again (up to %1 s)...</source>
        <translation>Waiting for the device to answer again (up to %1 s)...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Comparing the parameters with the backup...</source>
        <translation>Comparing the parameters with the backup...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Restoring the parameters...</source>
        <translation>Restoring the parameters...</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>The restart command needs a Modbus connection to the device. Connect first, or put the device into its boot loader and update without the restart command.</source>
        <translation>The restart command needs a Modbus connection to the device. Connect first, or put the device into its boot loader and update without the restart command.</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>The connection has let go of the line.</source>
        <translation>The connection has let go of the line.</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>The parameters are backed up in %1</source>
        <translation>The parameters are backed up in %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The device accepted the restart command.</source>
        <translation>The device accepted the restart command.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The boot loader asks for the firmware.</source>
        <translation>The boot loader asks for the firmware.</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>The device answers again: driver version %1 → %2</source>
        <translation>The device answers again: driver version %1 → %2</translation>
    </message>
    <message numerus="yes">
        <location line="+15"/>
        <source>%n parameter(s) differ from the backup.</source>
        <translation>
            <numerusform>%n parameter differs from the backup.</numerusform>
            <numerusform>%n parameters differ from the backup.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+18"/>
        <source>%1 of %2 parameters restored and read back.</source>
        <translation>%1 of %2 parameters restored and read back.</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>The firmware was sent.</source>
        <translation>The firmware was sent.</translation>
    </message>
    <message>
        <location line="-282"/>
        <source>Saving to power-off storage: %1</source>
        <translation>Saving to power-off storage: %1</translation>
    </message>
</context>
<context>
    <name>Global</name>
    <message>
        <location filename="../../app/global.cpp" line="+42"/>
        <source>Changes need sign-in: sign in to change the device</source>
        <translation>Changes need sign-in: sign in to change the device</translation>
    </message>
</context>
<context>
    <name>HistoryPage</name>
    <message>
        <location filename="../../app/diag/historypage.cpp" line="+205"/>
        <source>Connect to the device first.</source>
        <translation>Connect to the device first.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The history holds no snapshot of %1 at or before %2.</source>
        <translation>The history holds no snapshot of %1 at or before %2.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1 as of %2</source>
        <translation>%1 as of %2</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Export history</source>
        <translation>Export history</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message numerus="yes">
        <location line="+7"/>
        <source>%n record(s) exported to %1</source>
        <translation>
            <numerusform>%n record exported to %1</numerusform>
            <numerusform>%n records exported to %1</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The history could not be exported: %1</source>
        <translation>The history could not be exported: %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>No history database is open.</source>
        <translation>No history database is open.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The history could not be read: %1</source>
        <translation>The history could not be read: %1</translation>
    </message>
    <message numerus="yes">
        <location line="+4"/>
        <source>%n record(s) from the plant database %1</source>
        <translation>
            <numerusform>%n record from the plant database %1</numerusform>
            <numerusform>%n records from the plant database %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%n record(s) of this station only: the plant database %1 does not answer</source>
        <translation>
            <numerusform>%n record of this station only: the plant database %1 does not answer</numerusform>
            <numerusform>%n records of this station only: the plant database %1 does not answer</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+4"/>
        <source>%n record(s) of this station</source>
        <translation>
            <numerusform>%n record of this station</numerusform>
            <numerusform>%n records of this station</numerusform>
        </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Device (product ID)</source>
        <translation>Device (product ID)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Register</source>
        <translation>Register</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>name or address, e.g. 0x0500</source>
        <translation>name or address, e.g. 0x0500</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>User</source>
        <translation>User</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>From</source>
        <translation>From</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Until</source>
        <translation>Until</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All outcomes</source>
        <translation>All outcomes</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export CSV...</source>
        <translation>Export CSV...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Compares the connected device with the chosen record&apos;s device as it was at that time</source>
        <translation>Compares the connected device with the chosen record's device as it was at that time</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Writes back, with read-back, what differs from the chosen record&apos;s device as it was at that time</source>
        <translation>Writes back, with read-back, what differs from the chosen record's device as it was at that time</translation>
    </message>
    <message>
        <location line="-108"/>
        <location line="+104"/>
        <source>Compare with the device...</source>
        <translation>Compare with the device...</translation>
    </message>
    <message>
        <location line="-104"/>
        <location line="+107"/>
        <source>Restore as of...</source>
        <translation>Restore as of...</translation>
    </message>
</context>
<context>
    <name>HistoryTableModel</name>
    <message>
        <location filename="../../app/diag/historytablemodel.cpp" line="+19"/>
        <source>Verified</source>
        <translation>Verified</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Differs</source>
        <translation>Differs</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Refused</source>
        <translation>Refused</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Written, not read back</source>
        <translation>Written, not read back</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>unknown</source>
        <translation>unknown</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Serial number %1</source>
        <translation>Serial number %1</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>%1, id %2</source>
        <translation>%1, id %2</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Line</source>
        <translation>Line</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Register</source>
        <translation>Register</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Before</source>
        <translation>Before</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Written</source>
        <translation>Written</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Read back</source>
        <translation>Read back</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Outcome</source>
        <translation>Outcome</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>User</source>
        <translation>User</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Path</source>
        <translation>Path</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Program</source>
        <translation>Program</translation>
    </message>
</context>
<context>
    <name>ImportProgressDialog</name>
    <message>
        <location filename="../../app/forms/importprogressdialog.ui" line="+14"/>
        <source>Config Import</source>
        <translation>Config Import</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Region Import</source>
        <translation>Region Import</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Register Import</source>
        <translation>Register Import</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>LinePanel</name>
    <message>
        <location filename="../../app/diag/linepanel.cpp" line="+67"/>
        <source>Requests</source>
        <translation>Requests</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Answered</source>
        <translation>Answered</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No answer</source>
        <translation>No answer</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Garbled</source>
        <translation>Garbled</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Bad CRC</source>
        <translation>Bad CRC</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Exceptions</source>
        <translation>Exceptions</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Other device answered</source>
        <translation>Other device answered</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Late replies discarded</source>
        <translation>Late replies discarded</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Other failures</source>
        <translation>Other failures</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Echoes removed</source>
        <translation>Echoes removed</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Stale bytes discarded</source>
        <translation>Stale bytes discarded</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>Bytes in front of replies that belonged to no reply of theirs (the tail of an earlier reply, noise), passed over without failing a request</source>
        <translation>Bytes in front of replies that belonged to no reply of theirs (the tail of an earlier reply, noise), passed over without failing a request</translation>
    </message>
    <message>
        <location line="-61"/>
        <source>Round trip, median</source>
        <translation>Round trip, median</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Round trip, 95th percentile</source>
        <translation>Round trip, 95th percentile</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Round trip, maximum</source>
        <translation>Round trip, maximum</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Suggested response timeout</source>
        <translation>Suggested response timeout</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>no answers yet</source>
        <translation>no answers yet</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+53"/>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <location line="-48"/>
        <source>Line</source>
        <translation>Line</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Start counting afresh</source>
        <translation>Start counting afresh</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>%1: %2</source>
        <comment>exception code: count</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 %2: %3</source>
        <comment>exception code, name: count</comment>
        <translation>%1 %2: %3</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 (%2)</source>
        <comment>total (by code)</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message numerus="yes">
        <location line="+15"/>
        <source>Of the last %n answer(s)</source>
        <translation>
            <numerusform>Of the last answer</numerusform>
            <numerusform>Of the last %n answers</numerusform>
        </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The 99th percentile of the round trips with half again as margin, at least %1 ms</source>
        <translation>The 99th percentile of the round trips with half again as margin, at least %1 ms</translation>
    </message>
    <message numerus="yes">
        <location line="+4"/>
        <source>after %n answer(s)</source>
        <translation>
            <numerusform>after %n answer</numerusform>
            <numerusform>after %n answers</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LiveRecorder</name>
    <message>
        <location filename="../../model/liverecorder.cpp" line="+63"/>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Elapsed (s)</source>
        <translation>Elapsed (s)</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>The file is not open for writing</source>
        <translation>The file is not open for writing</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No register chosen</source>
        <translation>No register chosen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 is not a live register</source>
        <translation>%1 is not a live register</translation>
    </message>
    <message>
        <location line="+90"/>
        <source>Writing the file failed: %1</source>
        <translation>Writing the file failed: %1</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <location filename="../../app/main.cpp" line="+145"/>
        <location filename="../../shell/settingswarning.cpp" line="+9"/>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../../shell/settingswarning.cpp" line="+5"/>
        <source>This program requires administrator privileges</source>
        <translation>This program requires administrator privileges</translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../../shell/settingswarning.cpp" line="+5"/>
        <source>Please right click to run as administrator</source>
        <translation>Please right click to run as administrator</translation>
    </message>
</context>
<context>
    <name>MainWidget</name>
    <message>
        <location filename="../../app/forms/mainwidget.ui" line="+7"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location filename="../../app/mainwidget.cpp" line="+253"/>
        <source>The device has been disconnected.</source>
        <comment>Disconnect</comment>
        <translation>The device has been disconnected.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The device is connected.</source>
        <comment>Connected</comment>
        <translation>The device is connected.</translation>
    </message>
    <message>
        <location line="+74"/>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Control</source>
        <translation>Control</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>History</source>
        <translation>History</translation>
    </message>
    <message>
        <location line="+112"/>
        <source>Live reading every %1 ms: limited by the line at %2 baud</source>
        <translation>Live reading every %1 ms: limited by the line at %2 baud</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Live reading every %1 ms: limited by the device&apos;s reply time</source>
        <translation>Live reading every %1 ms: limited by the device&apos;s reply time</translation>
    </message>
    <message>
        <location line="-217"/>
        <source>Adapter %1 is back: connecting again...</source>
        <translation>Adapter %1 is back: connecting again...</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Adapter %1 is back: the device is connected again.</source>
        <translation>Adapter %1 is back: the device is connected again.</translation>
    </message>
    <message>
        <location line="+113"/>
        <source>Adapter unplugged: %1. The connection resumes when it is plugged in again.</source>
        <translation>Adapter unplugged: %1. The connection resumes when it is plugged in again.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Adapter %1 is back; the connection settings have changed, so it was not connected again.</source>
        <translation>Adapter %1 is back; the connection settings have changed, so it was not connected again.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Disconnected: no longer waiting for adapter %1.</source>
        <translation>Disconnected: no longer waiting for adapter %1.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../../app/mainwindow.cpp" line="+368"/>
        <source>Bus monitor</source>
        <translation>Bus monitor</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Version: %1 </source>
        <translation>Version: %1 </translation>
    </message>
    <message numerus="yes">
        <location line="+30"/>
        <source>%n history record(s) waiting for the plant database</source>
        <translation>
            <numerusform>%n history record waiting for the plant database</numerusform>
            <numerusform>%n history records waiting for the plant database</numerusform>
        </translation>
    </message>
    <message>
        <location line="+50"/>
        <source>Sign Out</source>
        <translation>Sign Out</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Are you sure you want to sign out?</source>
        <translation>Are you sure you want to sign out?</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Sign In</source>
        <translation>Sign In</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please enter the password.</source>
        <translation>Please enter the password.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sign In Failed</source>
        <translation>Sign In Failed</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Program Exit</source>
        <translation>Program Exit</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Progressing using %1 thread(s)...</source>
        <translation>Progressing using %1 thread(s)...</translation>
    </message>
    <message>
        <location line="-101"/>
        <source>Live reading is paused; only the status word is read.</source>
        <translation>Live reading is paused; only the status word is read.</translation>
    </message>
    <message>
        <location line="-5"/>
        <source>Sent frames</source>
        <translation>Sent frames</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Traffic</source>
        <translation>Traffic</translation>
    </message>
</context>
<context>
    <name>MainWindowPrivate</name>
    <message>
        <location line="-9"/>
        <source>ToolBar</source>
        <translation>ToolBar</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+5"/>
        <source>Monitor</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <location line="-4"/>
        <location line="+5"/>
        <source>Console</source>
        <translation>Console</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Change Log</source>
        <translation>Change Log</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Theme</source>
        <translation>Theme</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Login</source>
        <translation>Login</translation>
    </message>
</context>
<context>
    <name>ModbusRTUWidget</name>
    <message>
        <location filename="../../app/forms/modbusrtuwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Connect Settings - Modbus RTU</source>
        <translation>Connect Settings - Modbus RTU</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Baud Rate</source>
        <translation>Baud Rate</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Data bits</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Parity</source>
        <translation>Parity</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Stop Bits</source>
        <translation>Stop Bits</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Device ID</source>
        <translation>Device ID</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Device Num</source>
        <translation>Device Num</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Adapter echo</source>
        <translation>Adapter echo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Two-wire RS-485 adapters often hand back what they send. Auto recognises that copy and removes it; Remove always expects it; Off takes the line&apos;s bytes as they come</source>
        <translation>Two-wire RS-485 adapters often hand back what they send. Auto recognises that copy and removes it; Remove always expects it; Off takes the line&apos;s bytes as they come</translation>
    </message>
    <message>
        <location filename="../../app/connect/modbusrtuwidget.cpp" line="+29"/>
        <location line="+232"/>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <location line="-231"/>
        <location line="+232"/>
        <source>Odd</source>
        <translation>Odd</translation>
    </message>
    <message>
        <location line="-231"/>
        <location line="+232"/>
        <source>Even</source>
        <translation>Even</translation>
    </message>
    <message>
        <location line="-229"/>
        <location line="+230"/>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <location line="-229"/>
        <location line="+230"/>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <location line="-229"/>
        <location line="+230"/>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <location line="-44"/>
        <source>No serial port is chosen.</source>
        <translation>No serial port is chosen.</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>No permission to open %1. Add your user to the group &quot;%2&quot; (sudo usermod -aG %2 $USER) and log in again.</source>
        <translation>No permission to open %1. Add your user to the group &quot;%2&quot; (sudo usermod -aG %2 $USER) and log in again.</translation>
    </message>
    <message>
        <location filename="../../app/forms/modbusrtuwidget.ui" line="-12"/>
        <source>Retries</source>
        <translation>Retries</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>How often a request without an answer or with a damaged reply is sent again before the connection counts as lost</source>
        <translation>How often a request without an answer or with a damaged reply is sent again before the connection counts as lost</translation>
    </message>
    <message>
        <location line="-60"/>
        <source>A listed port or the path of any serial device, such as a virtual line</source>
        <translation>A listed port or the path of any serial device, such as a virtual line</translation>
    </message>
    <message>
        <location filename="../../app/connect/modbusrtuwidget.cpp" line="-66"/>
        <source>not present</source>
        <translation>not present</translation>
    </message>
</context>
<context>
    <name>MonitorWidget</name>
    <message>
        <location filename="../../app/forms/monitorwidget.ui" line="+7"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Position Chart</source>
        <translation>Position Chart</translation>
    </message>
    <message>
        <location line="+10"/>
        <location filename="../../app/pages/monitorwidget.cpp" line="+100"/>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>User Unit</source>
        <translation>User Unit</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Speed Chart</source>
        <translation>Speed Chart</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Speed</source>
        <translation>Speed</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Current Chart</source>
        <translation>Current Chart</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Current</source>
        <translation>Current</translation>
    </message>
    <message>
        <location filename="../../app/pages/monitorwidget.cpp" line="+0"/>
        <source>Position(%)</source>
        <translation>Position(%)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Speed(0.01 r/s)</source>
        <translation>Speed(0.01 r/s)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Speed(%)</source>
        <translation>Speed(%)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Current(0.01 A)</source>
        <translation>Current(0.01 A)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Current(%)</source>
        <translation>Current(%)</translation>
    </message>
</context>
<context>
    <name>MotionTabWidget</name>
    <message>
        <location filename="../../app/forms/motiontabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Speed</source>
        <translation>Speed</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Force</source>
        <translation>Force</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Up Slope</source>
        <translation>Up Slope</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+15"/>
        <source>‰</source>
        <translation>‰</translation>
    </message>
    <message>
        <location line="-12"/>
        <source>Down Slope</source>
        <translation>Down Slope</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Go</source>
        <translation>Go</translation>
    </message>
    <message>
        <location filename="../../app/pages/motiontabwidget.cpp" line="+230"/>
        <source>Enable the drive first</source>
        <translation>Enable the drive first</translation>
    </message>
    <message>
        <location line="-54"/>
        <location line="+1"/>
        <location line="+110"/>
        <location line="+1"/>
        <source>unit</source>
        <translation>unit</translation>
    </message>
    <message>
        <location filename="../../app/forms/motiontabwidget.ui" line="-8"/>
        <source>Jog back</source>
        <translation>Jog back</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Jog forward</source>
        <translation>Jog forward</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Step</source>
        <translation>Step</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>How far one click of a jog button moves the gripper</source>
        <translation>How far one click of a jog button moves the gripper</translation>
    </message>
    <message>
        <location filename="../../app/pages/motiontabwidget.cpp" line="-25"/>
        <source>The gripper&apos;s position has not been read yet</source>
        <translation>The gripper&apos;s position has not been read yet</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The gripper is at the position limit</source>
        <translation>The gripper is at the position limit</translation>
    </message>
</context>
<context>
    <name>MotorBaseTabWidget</name>
    <message>
        <location filename="../../app/forms/motorbasetabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Pos Parameters</source>
        <translation>Pos Parameters</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Position Min</source>
        <translation>Position Min</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Position Max</source>
        <translation>Position Max</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Position Mapping Min</source>
        <translation>Position Mapping Min</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Position Mapping Max</source>
        <translation>Position Mapping Max</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Pos Window</source>
        <translation>Pos Window</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Pos Window Time</source>
        <translation>Pos Window Time</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+285"/>
        <location line="+29"/>
        <location line="+109"/>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <location line="-401"/>
        <location line="+62"/>
        <location line="+97"/>
        <location line="+155"/>
        <location line="+109"/>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <location line="-416"/>
        <location line="+62"/>
        <location line="+97"/>
        <location line="+155"/>
        <location line="+109"/>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <location line="-411"/>
        <source>Gear Ratio</source>
        <translation>Gear Ratio</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Motor Revolutions</source>
        <translation>Motor Revolutions</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Shaft Revolutions</source>
        <translation>Shaft Revolutions</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>Encoder Parameters</source>
        <translation>Encoder Parameters</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>SPI Encoder Resolution</source>
        <translation>SPI Encoder Resolution</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>ABZ Encoder Act Lines</source>
        <translation>ABZ Encoder Act Lines</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>lines</source>
        <translation>lines</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Motor Single Cycle pulse</source>
        <translation>Motor Single Cycle pulse</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>pulse</source>
        <translation>pulse</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Encoder Type</source>
        <translation>Encoder Type</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>Speed Parameters</source>
        <translation>Speed Parameters</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Speed Max</source>
        <translation>Speed Max</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>0.01 r/s</source>
        <translation>0.01 r/s</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Speed Mapping Min</source>
        <translation>Speed Mapping Min</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Speed Mapping Max</source>
        <translation>Speed Mapping Max</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Speed Window</source>
        <translation>Speed Window</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Speed Window Time</source>
        <translation>Speed Window Time</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Zero Speed Window</source>
        <translation>Zero Speed Window</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Zero Speed Window Time</source>
        <translation>Zero Speed Window Time</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Current Parameters</source>
        <translation>Current Parameters</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Current Max</source>
        <translation>Current Max</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>0.01 A</source>
        <translation>0.01 A</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Current Mapping Min</source>
        <translation>Current Mapping Min</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Current Mapping Max</source>
        <translation>Current Mapping Max</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Current Window</source>
        <translation>Current Window</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Current Window Time</source>
        <translation>Current Window Time</translation>
    </message>
</context>
<context>
    <name>MultiPosTabWidget</name>
    <message>
        <location filename="../../app/forms/multipostabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Multi Pos Settings</source>
        <translation>Multi Pos Settings</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../../app/pages/multipostabwidget.cpp" line="+303"/>
        <source>Run Mode</source>
        <translation>Run Mode</translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../../app/pages/multipostabwidget.cpp" line="+17"/>
        <source>Resume Mode</source>
        <translation>Resume Mode</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Running Stauts</source>
        <translation>Running Stauts</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Multi Pos Operation</source>
        <translation>Multi Pos Operation</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Start</source>
        <comment>MultiPosStart</comment>
        <translation>Start</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>End</source>
        <comment>MultiPosEnd</comment>
        <translation>End</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Run Data</source>
        <translation>Run Data</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../../app/pages/multipostabwidget.cpp" line="+4"/>
        <source>Cycle Num</source>
        <translation>Cycle Num</translation>
    </message>
    <message>
        <location line="+10"/>
        <location filename="../../app/pages/multipostabwidget.cpp" line="-25"/>
        <source>Update Mode</source>
        <translation>Update Mode</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pos Num</source>
        <translation>Pos Num</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location filename="../../app/pages/multipostabwidget.cpp" line="+8"/>
        <source>Select Start</source>
        <translation>Select Start</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Select End</source>
        <translation>Select End</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Run Select</source>
        <translation>Run Select</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Point Teach</source>
        <translation>Point Teach</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>The number of cycles is 0.</source>
        <translation>The number of cycles is 0.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Current cycle mode has a cycle number of &lt;u style=&quot;color: rgb(255,0,0)&quot;&gt;0&lt;/u&gt;. Please set it to a &lt;u style=&quot;color: rgb(0,255,0)&quot;&gt;positive integer&lt;/u&gt;.</source>
        <translation>Current cycle mode has a cycle number of &lt;u style=&quot;color: rgb(255,0,0)&quot;&gt;0&lt;/u&gt;. Please set it to a &lt;u style=&quot;color: rgb(0,255,0)&quot;&gt;positive integer&lt;/u&gt;.</translation>
    </message>
</context>
<context>
    <name>MultiPosTableView</name>
    <message>
        <location filename="../../app/pages/multipostableview.cpp" line="+77"/>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Speed</source>
        <translation>Speed</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Force</source>
        <translation>Force</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>UpSlope(‰)</source>
        <translation>UpSlope(‰)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>DownSlope(‰)</source>
        <translation>DownSlope(‰)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Wait(ms)</source>
        <translation>Wait(ms)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Comment</source>
        <translation>Comment</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Function</source>
        <translation>Function</translation>
    </message>
    <message>
        <location line="+75"/>
        <location line="+16"/>
        <source>Teach</source>
        <translation>Teach</translation>
    </message>
    <message>
        <location line="-13"/>
        <location line="+15"/>
        <source>Go</source>
        <translation>Go</translation>
    </message>
</context>
<context>
    <name>MultiPosTeachDialog</name>
    <message>
        <location filename="../../app/forms/multiposteachdialog.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+3"/>
        <location line="+3"/>
        <source>unit</source>
        <translation>unit</translation>
    </message>
    <message>
        <location line="-5"/>
        <source>Speed</source>
        <translation>Speed</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Force</source>
        <translation>Force</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Up Slope</source>
        <translation>Up Slope</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+3"/>
        <source>‰</source>
        <translation>‰</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Down Slope</source>
        <translation>Down Slope</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>NetworkSettingsWidget</name>
    <message>
        <location filename="../../app/forms/networksettingswidget.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Server IP</source>
        <translation>Server IP</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Timeout</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Device ID</source>
        <translation>Device ID</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Device Num</source>
        <translation>Device Num</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Retries</source>
        <translation>Retries</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>How often a request without an answer or with a damaged reply is sent again before the connection counts as lost</source>
        <translation>How often a request without an answer or with a damaged reply is sent again before the connection counts as lost</translation>
    </message>
    <message>
        <location filename="../../app/connect/networksettingswidget.cpp" line="+103"/>
        <source>Connect Settings - Modbus ROT</source>
        <translation>Connect Settings - Modbus ROT</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Connect Settings - Modbus TCP</source>
        <translation>Connect Settings - Modbus TCP</translation>
    </message>
</context>
<context>
    <name>PIDTabWidget</name>
    <message>
        <location filename="../../app/forms/pidtabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>PL</source>
        <translation>PL</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+110"/>
        <location line="+110"/>
        <location line="+127"/>
        <location line="+110"/>
        <source>KP</source>
        <translation>KP</translation>
    </message>
    <message>
        <location line="-447"/>
        <location line="+110"/>
        <location line="+110"/>
        <location line="+127"/>
        <location line="+110"/>
        <source>KI</source>
        <translation>KI</translation>
    </message>
    <message>
        <location line="-447"/>
        <location line="+110"/>
        <location line="+110"/>
        <location line="+127"/>
        <location line="+110"/>
        <source>KD</source>
        <translation>KD</translation>
    </message>
    <message>
        <location line="-447"/>
        <location line="+110"/>
        <location line="+110"/>
        <location line="+127"/>
        <location line="+110"/>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <location line="-447"/>
        <location line="+110"/>
        <location line="+110"/>
        <location line="+127"/>
        <location line="+110"/>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <location line="-447"/>
        <location line="+110"/>
        <location line="+110"/>
        <location line="+127"/>
        <location line="+110"/>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <location line="-447"/>
        <location line="+110"/>
        <location line="+110"/>
        <location line="+127"/>
        <location line="+110"/>
        <source>Integral</source>
        <translation>Integral</translation>
    </message>
    <message>
        <location line="-432"/>
        <location line="+110"/>
        <location line="+110"/>
        <location line="+127"/>
        <location line="+110"/>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <location line="-450"/>
        <location line="+110"/>
        <location line="+110"/>
        <location line="+127"/>
        <location line="+110"/>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <location line="-445"/>
        <source>DCL</source>
        <translation>DCL</translation>
    </message>
    <message>
        <location line="+110"/>
        <source>WVL</source>
        <translation>WVL</translation>
    </message>
    <message>
        <location line="+127"/>
        <source>VL</source>
        <translation>VL</translation>
    </message>
    <message>
        <location line="+110"/>
        <source>QCL</source>
        <translation>QCL</translation>
    </message>
</context>
<context>
    <name>ParameterApplySession</name>
    <message>
        <location filename="../../model/parameterapplysession.cpp" line="+78"/>
        <source>Pending</source>
        <translation>Pending</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Writing</source>
        <translation>Writing</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Written and verified</source>
        <translation>Written and verified</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Written, read-back differs</source>
        <translation>Written, read-back differs</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not written</source>
        <translation>Not written</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Sent, not read back</source>
        <translation>Sent, not read back</translation>
    </message>
    <message>
        <location line="+105"/>
        <source>it could not be sent: %1</source>
        <translation>it could not be sent: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The write was refused</source>
        <translation>The write was refused</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>a broadcast gets no answer, so it was not read back</source>
        <translation>a broadcast gets no answer, so it was not read back</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Written, but reading it back failed: %1</source>
        <translation>Written, but reading it back failed: %1</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>no answer</source>
        <translation>no answer</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>The device keeps a different value</source>
        <translation>The device keeps a different value</translation>
    </message>
    <message>
        <location line="-203"/>
        <source>the device is not connected</source>
        <translation>the device is not connected</translation>
    </message>
    <message>
        <location line="+153"/>
        <location line="+37"/>
        <source>not sent after an earlier entry failed</source>
        <translation>not sent after an earlier entry failed</translation>
    </message>
    <message>
        <location line="-3"/>
        <location line="+31"/>
        <source>the connection ended</source>
        <translation>the connection ended</translation>
    </message>
    <message>
        <location line="-106"/>
        <location line="+33"/>
        <source>the connection ended before it was sent</source>
        <translation>the connection ended before it was sent</translation>
    </message>
    <message>
        <location line="+71"/>
        <source>cancelled</source>
        <translation>cancelled</translation>
    </message>
</context>
<context>
    <name>ParameterCompareDialog</name>
    <message>
        <location filename="../../app/diag/parametercomparedialog.cpp" line="+221"/>
        <source>Changes since connecting</source>
        <translation>Changes since connecting</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Compare with file</source>
        <translation>Compare with file</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>The device now, compared with its values when the program connected</source>
        <translation>The device now, compared with its values when the program connected</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The device compared with the file %1</source>
        <translation>The device compared with the file %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Only differing</source>
        <translation>Only differing</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read again</source>
        <translation>Read again</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Region</source>
        <translation>Region</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Register</source>
        <translation>Register</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>Device value</source>
        <translation>Device value</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>Compare devices</source>
        <translation>Compare devices</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device %1 compared with device %2, the reference; the devices&apos; own ids are not compared</source>
        <translation>Device %1 compared with device %2, the reference; the devices&apos; own ids are not compared</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Reference device</source>
        <translation>Reference device</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Compared device</source>
        <translation>Compared device</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Value at connection</source>
        <translation>Value at connection</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>File value</source>
        <translation>File value</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Device %1</source>
        <translation>Device %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device %1 (reference)</source>
        <translation>Device %1 (reference)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Result</source>
        <translation>Result</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Apply selected</source>
        <translation>Apply selected</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save differences...</source>
        <translation>Save differences...</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>The device is not connected</source>
        <translation>The device is not connected</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Reading the device...</source>
        <translation>Reading the device...</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Reading the device failed: %1</source>
        <translation>Reading the device failed: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>a read was not answered</source>
        <translation>a read was not answered</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Entries of the file not compared: %1</source>
        <translation>Entries of the file not compared: %1</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Differs</source>
        <translation>Differs</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Same</source>
        <translation>Same</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>device value refused: %1</source>
        <translation>device value refused: %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>reference value refused: %1 (not written)</source>
        <translation>reference value refused: %1 (not written)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>file value refused: %1 (not written)</source>
        <translation>file value refused: %1 (not written)</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>%1 entries compared, %2 differ, %3 checked</source>
        <translation>%1 entries compared, %2 differ, %3 checked</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Verified: %1, read-back differs: %2, failed: %3, not written: %4</source>
        <translation>Verified: %1, read-back differs: %2, failed: %3, not written: %4</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>No entry differs</source>
        <translation>No entry differs</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Save differences</source>
        <translation>Save differences</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Saved %1 differing entries to %2</source>
        <translation>Saved %1 differing entries to %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Saving failed: %1</source>
        <translation>Saving failed: %1</translation>
    </message>
</context>
<context>
    <name>PasswordPrompt</name>
    <message>
        <location filename="../../app/pages/passwordprompt.cpp" line="+25"/>
        <source>Password Error</source>
        <translation>Password Error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please try again!</source>
        <translation>Please try again!</translation>
    </message>
</context>
<context>
    <name>ProductModelDialog</name>
    <message>
        <location filename="../../app/forms/productmodeldialog.ui" line="+9"/>
        <source>Model Update</source>
        <translation>Model Update</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Product Model</source>
        <translation>Product Model</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>RangeHint</name>
    <message>
        <location filename="../../app/pages/rangehint.cpp" line="+42"/>
        <source>Range: %1 to %2</source>
        <translation>Range: %1 to %2</translation>
    </message>
</context>
<context>
    <name>RecorderController</name>
    <message>
        <location filename="../../model/recordercontroller.cpp" line="+37"/>
        <source>No file chosen</source>
        <translation>No file chosen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cannot open %1 for writing: %2</source>
        <translation>Cannot open %1 for writing: %2</translation>
    </message>
</context>
<context>
    <name>RecorderPanel</name>
    <message>
        <location filename="../../app/diag/recorderpanel.cpp" line="+145"/>
        <location line="+154"/>
        <source>Record to</source>
        <translation>Record to</translation>
    </message>
    <message>
        <location line="-152"/>
        <location line="+153"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <location line="-135"/>
        <source>Recorder</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Registers</source>
        <translation>Registers</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+23"/>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location line="-22"/>
        <source>By hand</source>
        <translation>By hand</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+4"/>
        <source>Bit change</source>
        <translation>Bit change</translation>
    </message>
    <message>
        <location line="-3"/>
        <location line="+4"/>
        <source>Rises to level</source>
        <translation>Rises to level</translation>
    </message>
    <message>
        <location line="-3"/>
        <location line="+4"/>
        <source>Falls to level</source>
        <translation>Falls to level</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>By hand or duration</source>
        <translation>By hand or duration</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Trigger register</source>
        <translation>Trigger register</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bit mask</source>
        <translation>Bit mask</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Level</source>
        <translation>Level</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pre-trigger</source>
        <translation>Pre-trigger</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Duration (0: no limit)</source>
        <translation>Duration (0: no limit)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <location line="+87"/>
        <source>Record</source>
        <translation>Record</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Arm</source>
        <translation>Arm</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n chosen</source>
        <translation>
            <numerusform>%n chosen</numerusform>
            <numerusform>%n chosen</numerusform>
        </translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Not started: %1</source>
        <translation>Not started: %1</translation>
    </message>
</context>
<context>
    <name>RecorderStatus</name>
    <message>
        <location filename="../../app/diag/recorderstatus.cpp" line="+41"/>
        <source>Not recording</source>
        <translation>Not recording</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Armed, waiting for the trigger</source>
        <translation>Armed, waiting for the trigger</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Recording: %1 s, %2 rows, %3</source>
        <translation>Recording: %1 s, %2 rows, %3</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Stopped: %1</source>
        <translation>Stopped: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Finished: %1 rows, %2 in %3</source>
        <translation>Finished: %1 rows, %2 in %3</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Recorder</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>RegisterMap</name>
    <message>
        <location filename="../../model/registermap.cpp" line="+323"/>
        <source>%1 is not one of %2</source>
        <translation>%1 is not one of %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 is outside %2 to %3</source>
        <translation>%1 is outside %2 to %3</translation>
    </message>
</context>
<context>
    <name>RegisterTable</name>
    <message>
        <location filename="../../model/registertable.h" line="+35"/>
        <source>Pos Reached</source>
        <translation>Pos Reached</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Speed Reached</source>
        <translation>Speed Reached</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Speed Zero</source>
        <translation>Speed Zero</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Force Reached</source>
        <translation>Force Reached</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ready</source>
        <translation>Ready</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+269"/>
        <source>Over Limit Min</source>
        <translation>Over Limit Min</translation>
    </message>
    <message>
        <location line="-268"/>
        <location line="+270"/>
        <source>Over Limit Max</source>
        <translation>Over Limit Max</translation>
    </message>
    <message>
        <location line="-269"/>
        <location line="+39"/>
        <source>Curve Plan</source>
        <translation>Curve Plan</translation>
    </message>
    <message>
        <location line="-38"/>
        <source>Over Speed</source>
        <translation>Over Speed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Over Current</source>
        <translation>Over Current</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Over Voltage</source>
        <translation>Over Voltage</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Under Voltage</source>
        <translation>Under Voltage</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Over Temp</source>
        <translation>Over Temp</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Under Temp</source>
        <translation>Under Temp</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hardware Error</source>
        <translation>Hardware Error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No Calibration</source>
        <translation>No Calibration</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SPI Communi.</source>
        <translation>SPI Communi.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Object Falling</source>
        <translation>Object Falling</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>0x01 Base Control</source>
        <translation>0x01 Base Control</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Base Control</source>
        <translation>Base Control</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>0x02 Multi Pos</source>
        <translation>0x02 Multi Pos</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Multi Pos</source>
        <translation>Multi Pos</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>0x03 Digital I/O</source>
        <translation>0x03 Digital I/O</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Digital I/O</source>
        <translation>Digital I/O</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>0x04 Monitor</source>
        <translation>0x04 Monitor</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>0x05 Motor Base</source>
        <translation>0x05 Motor Base</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motor Base</source>
        <translation>Motor Base</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>0x06 Alarm Config</source>
        <translation>0x06 Alarm Config</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>0x07 PID Gain</source>
        <translation>0x07 PID Gain</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PID</source>
        <translation>PID</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>0x08 Curve Plan</source>
        <translation>0x08 Curve Plan</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>0x09 Zero Func</source>
        <translation>0x09 Zero Func</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Zero Func</source>
        <translation>Zero Func</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>0x0A Communi.</source>
        <translation>0x0A Communi.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Communi.</source>
        <translation>Communi.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>0x0B System</source>
        <translation>0x0B System</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <location line="+120"/>
        <source>Drive Enable</source>
        <translation>Drive Enable</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motion Mode</source>
        <translation>Motion Mode</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motion Position</source>
        <translation>Motion Position</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motion Speed</source>
        <translation>Motion Speed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motion Force</source>
        <translation>Motion Force</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motion Up Slope</source>
        <translation>Motion Up Slope</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motion Down Slope</source>
        <translation>Motion Down Slope</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motion Start</source>
        <translation>Motion Start</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Alarm Reset</source>
        <translation>Alarm Reset</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Auto Calib Check</source>
        <translation>Motor Auto Calib Check</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Auto Return Zero</source>
        <translation>Motor Auto Return Zero</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Auto Enable</source>
        <translation>Motor Auto Enable</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Direction</source>
        <translation>Motor Direction</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Movement Mode</source>
        <translation>Motor Movement Mode</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Lock Rotor Mode</source>
        <translation>Motor Lock Rotor Mode</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Pos Ctrl Mode</source>
        <translation>Motor Pos Ctrl Mode</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Save Parameters</source>
        <translation>Save Parameters</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Multi Pos Update Mode</source>
        <translation>Multi Pos Update Mode</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Multi Pos Run Mode</source>
        <translation>Multi Pos Run Mode</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Multi Pos Start Select</source>
        <translation>Multi Pos Start Select</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Multi Pos End Select</source>
        <translation>Multi Pos End Select</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Multi Pos Resume Mode</source>
        <translation>Multi Pos Resume Mode</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Multi Pos Run Cycle Num</source>
        <translation>Multi Pos Run Cycle Num</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Multi Pos Run Select</source>
        <translation>Multi Pos Run Select</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Multi Pos Run</source>
        <translation>Multi Pos Run</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Multi Pos Stop</source>
        <translation>Multi Pos Stop</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Buildin Auto Run</source>
        <translation>Buildin Auto Run</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delay Time Unit</source>
        <translation>Delay Time Unit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Digital IO Mode</source>
        <translation>Digital IO Mode</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>DIO Win Time</source>
        <translation>DIO Win Time</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Params Changed</source>
        <translation>Params Changed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Status Bits</source>
        <translation>Status Bits</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alarm Code A</source>
        <translation>Alarm Code A</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alarm Code B</source>
        <translation>Alarm Code B</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Env Temperature</source>
        <translation>Env Temperature</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Act Motor Pos</source>
        <translation>Act Motor Pos</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Act Motor Spd</source>
        <translation>Act Motor Spd</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Act Motor Cur</source>
        <translation>Act Motor Cur</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Act User Pos</source>
        <translation>Act User Pos</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Multi Pos Run Status</source>
        <translation>Multi Pos Run Status</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Multi Pos Current Cycle</source>
        <translation>Multi Pos Current Cycle</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Multi Pos Current Select</source>
        <translation>Multi Pos Current Select</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Motor Pos Min</source>
        <translation>Motor Pos Min</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Pos Max</source>
        <translation>Motor Pos Max</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pos Mapping Min</source>
        <translation>Pos Mapping Min</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pos Mapping Max</source>
        <translation>Pos Mapping Max</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pos Win</source>
        <translation>Pos Win</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pos Win Time</source>
        <translation>Pos Win Time</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motor Revolutions</source>
        <translation>Motor Revolutions</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Shaft Revolutions</source>
        <translation>Shaft Revolutions</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SPI Enco Resolution</source>
        <translation>SPI Enco Resolution</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ABS Enco Act Lines</source>
        <translation>ABS Enco Act Lines</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motor SC Pulse</source>
        <translation>Motor SC Pulse</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enco Type</source>
        <translation>Enco Type</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Spd Max</source>
        <translation>Motor Spd Max</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Spd Mapping Min</source>
        <translation>Spd Mapping Min</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Spd Mapping Max</source>
        <translation>Spd Mapping Max</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Spd Win</source>
        <translation>Spd Win</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Spd Win Time</source>
        <translation>Spd Win Time</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Zero Spd Win</source>
        <translation>Zero Spd Win</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Zero Spd Win Time</source>
        <translation>Zero Spd Win Time</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motor Cur Max</source>
        <translation>Motor Cur Max</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cur Mapping Min</source>
        <translation>Cur Mapping Min</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cur Mapping Max</source>
        <translation>Cur Mapping Max</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cur Win</source>
        <translation>Cur Win</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cur Win Time</source>
        <translation>Cur Win Time</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Over Spd Thrd</source>
        <translation>Over Spd Thrd</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Over Cur Thrd</source>
        <translation>Over Cur Thrd</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Curve Plan Thrd</source>
        <translation>Curve Plan Thrd</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Under Temp Thrd</source>
        <translation>Under Temp Thrd</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Over Temp Thrd</source>
        <translation>Over Temp Thrd</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Under Voltage Thrd</source>
        <translation>Under Voltage Thrd</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Over Voltage Thrd</source>
        <translation>Over Voltage Thrd</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Profile Type</source>
        <translation>Motor Profile Type</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Acc Max</source>
        <translation>Motor Acc Max</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Dec Max</source>
        <translation>Motor Dec Max</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Jerk 1 Max</source>
        <translation>Motor Jerk 1 Max</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Jerk 2 Max</source>
        <translation>Motor Jerk 2 Max</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Motor Zero Dist</source>
        <translation>Motor Zero Dist</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Zero Spd</source>
        <translation>Motor Zero Spd</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Zero Cur</source>
        <translation>Motor Zero Cur</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Zero Acc</source>
        <translation>Motor Zero Acc</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Zero Dec</source>
        <translation>Motor Zero Dec</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Zero Jerk 1 Max</source>
        <translation>Motor Zero Jerk 1 Max</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Zero Jerk 2 Max</source>
        <translation>Motor Zero Jerk 2 Max</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Zero Timeout</source>
        <translation>Motor Zero Timeout</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motor Zero Baud Timeout</source>
        <translation>Motor Zero Baud Timeout</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motor Zero Mode</source>
        <translation>Motor Zero Mode</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Motor Zero Profile Type</source>
        <translation>Motor Zero Profile Type</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Zero Fwd Offset</source>
        <translation>Zero Fwd Offset</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Zero Fwd Offset Timeout</source>
        <translation>Zero Fwd Offset Timeout</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Zero Offset Reserved</source>
        <translation>Zero Offset Reserved</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Zero Rev Offset</source>
        <translation>Zero Rev Offset</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Zero Rev Offset Timeout</source>
        <translation>Zero Rev Offset Timeout</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Zero Command</source>
        <translation>Zero Command</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Homing Direction</source>
        <translation>Homing Direction</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Slave ID</source>
        <translation>Slave ID</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Baud Rate</source>
        <translation>Baud Rate</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Data Format</source>
        <translation>Data Format</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Rersponse Cycle</source>
        <translation>Rersponse Cycle</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Product Model</source>
        <translation>Product Model</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Product ID</source>
        <translation>Product ID</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Product SN</source>
        <translation>Product SN</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Driver Version</source>
        <translation>Driver Version</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hardware Version</source>
        <translation>Hardware Version</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Software Restart</source>
        <translation>Software Restart</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Software Calibrate</source>
        <translation>Software Calibrate</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Pos %1 Mode</source>
        <translation>Pos %1 Mode</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pos %1</source>
        <translation>Pos %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pos %1 Speed</source>
        <translation>Pos %1 Speed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pos %1 Force</source>
        <translation>Pos %1 Force</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pos %1 Up Slope</source>
        <translation>Pos %1 Up Slope</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pos %1 Down Slope</source>
        <translation>Pos %1 Down Slope</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pos %1 Wait</source>
        <translation>Pos %1 Wait</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Func DI %1</source>
        <translation>Func DI %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Logic DI %1</source>
        <translation>Logic DI %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Func DO %1</source>
        <translation>Func DO %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Logic DO %1</source>
        <translation>Logic DO %1</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1 PID KP</source>
        <translation>%1 PID KP</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 PID KI</source>
        <translation>%1 PID KI</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 PID KD</source>
        <translation>%1 PID KD</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 Output Min</source>
        <translation>%1 Output Min</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 Output Max</source>
        <translation>%1 Output Max</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 Error Limit</source>
        <translation>%1 Error Limit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 Integral Limit</source>
        <translation>%1 Integral Limit</translation>
    </message>
</context>
<context>
    <name>SessionFinderLink</name>
    <message>
        <location filename="../../model/sessionfinderlink.cpp" line="+77"/>
        <source>the connection has ended</source>
        <translation>the connection has ended</translation>
    </message>
</context>
<context>
    <name>SettingsTagWidget</name>
    <message>
        <location filename="../../app/forms/settingstagwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>SiderWidget</name>
    <message>
        <location filename="../../app/forms/siderwidget.ui" line="+7"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Base</source>
        <translation>Base</translation>
    </message>
    <message>
        <location line="+8"/>
        <location filename="../../app/pages/siderwidget.cpp" line="+57"/>
        <location line="+240"/>
        <source>Connected</source>
        <translation>Connected</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../../app/pages/siderwidget.cpp" line="-229"/>
        <location line="+127"/>
        <location line="+77"/>
        <location line="+21"/>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Enabled</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../../app/pages/siderwidget.cpp" line="-202"/>
        <location line="+106"/>
        <location line="+76"/>
        <location line="+21"/>
        <source>Enable</source>
        <translation>Enable</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Pos Reached</source>
        <translation>Pos Reached</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Speed Reached</source>
        <translation>Speed Reached</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Speed Zero</source>
        <translation>Speed Zero</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Force Reached</source>
        <translation>Force Reached</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Ready</source>
        <translation>Ready</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Device Monitor</source>
        <translation>Device Monitor</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Temp.</source>
        <translation>Temp.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Power Off Storage</source>
        <translation>Power Off Storage</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Param Changed</source>
        <translation>Param Changed</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Code A</source>
        <translation>Code A</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Code B</source>
        <translation>Code B</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Over Limit Min</source>
        <translation>Over Limit Min</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Over Limit Max</source>
        <translation>Over Limit Max</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Curve Plan</source>
        <translation>Curve Plan</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Over Speed</source>
        <translation>Over Speed</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Over Current</source>
        <translation>Over Current</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Over Voltage</source>
        <translation>Over Voltage</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Under Voltage</source>
        <translation>Under Voltage</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Over Temp</source>
        <translation>Over Temp</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Under Temp</source>
        <translation>Under Temp</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>HardWare Error</source>
        <translation>HardWare Error</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>No Calibration</source>
        <translation>No Calibration</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>SPI Communi.</source>
        <translation>SPI Communi.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Object Falling</source>
        <translation>Object Falling</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <location filename="../../app/pages/siderwidget.cpp" line="-237"/>
        <location line="+109"/>
        <location line="+127"/>
        <location line="+4"/>
        <source>Connecting</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <location line="-229"/>
        <location line="+114"/>
        <location line="+90"/>
        <location line="+21"/>
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <location line="-202"/>
        <location line="+182"/>
        <location line="+21"/>
        <source>Disable</source>
        <translation>Disable</translation>
    </message>
    <message>
        <location line="-239"/>
        <location line="+242"/>
        <source>Disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <location line="-242"/>
        <source>Adapter unplugged</source>
        <translation>Adapter unplugged</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>This connection mode is not available</source>
        <translation>This connection mode is not available</translation>
    </message>
</context>
<context>
    <name>SysSettingsTabWidget</name>
    <message>
        <location filename="../../app/forms/syssettingstabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>System Management</source>
        <translation>System Management</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Software Restart</source>
        <translation>Software Restart</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Restart</source>
        <comment>Software Restart</comment>
        <translation>Restart</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Software Calibrate</source>
        <translation>Software Calibrate</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Calibrate</source>
        <translation>Calibrate</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+7"/>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Config Manager (Experimental Features)</source>
        <translation>Config Manager (Experimental Features)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>System Update</source>
        <translation>System Update</translation>
    </message>
    <message>
        <location filename="../../app/update/syssettingstabwidget.cpp" line="+126"/>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <location line="-24"/>
        <source>The connection did not end within %1 s.</source>
        <translation>The connection did not end within %1 s.</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Product software calibration</source>
        <translation>Product software calibration</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Are you sure to calibrate now?</source>
        <translation>Are you sure to calibrate now?</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Product restore</source>
        <translation>Product restore</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Are you sure to restore now?</source>
        <translation>Are you sure to restore now?</translation>
    </message>
</context>
<context>
    <name>Tarvik::LocalizedString</name>
    <message>
        <location filename="../../model/registercodes.h" line="+111"/>
        <source>Undefine</source>
        <comment>DIFunc</comment>
        <translation>Undefine</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enable</source>
        <comment>DIFunc</comment>
        <translation>Enable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AlarmReset</source>
        <comment>DIFunc</comment>
        <translation>AlarmReset</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MultiPosSelec1</source>
        <comment>DIFunc</comment>
        <translation>MultiPosSelec1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MultiPosSelec2</source>
        <comment>DIFunc</comment>
        <translation>MultiPosSelec2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MultiPosSelec3</source>
        <comment>DIFunc</comment>
        <translation>MultiPosSelec3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MultiPosSelec4</source>
        <comment>DIFunc</comment>
        <translation>MultiPosSelec4</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pause</source>
        <comment>DIFunc</comment>
        <translation>Pause</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MultiPosEnable</source>
        <comment>DIFunc</comment>
        <translation>MultiPosEnable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OriginSet</source>
        <comment>DIFunc</comment>
        <translation>OriginSet</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OriginEnable</source>
        <comment>DIFunc</comment>
        <translation>OriginEnable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OriginCondition</source>
        <comment>DIFunc</comment>
        <translation>OriginCondition</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Low</source>
        <comment>DILogic</comment>
        <translation>Low</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>High</source>
        <comment>DILogic</comment>
        <translation>High</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RisingEdge</source>
        <comment>DILogic</comment>
        <translation>RisingEdge</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DescendingEdge</source>
        <comment>DILogic</comment>
        <translation>DescendingEdge</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AllEdge</source>
        <comment>DILogic</comment>
        <translation>AllEdge</translation>
    </message>
    <message>
        <location line="-25"/>
        <source>Only RTU</source>
        <comment>DIOMode</comment>
        <translation>Only RTU</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Only DIO</source>
        <comment>DIOMode</comment>
        <translation>Only DIO</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RTU And DIO</source>
        <comment>DIOMode</comment>
        <translation>RTU And DIO</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Undefine</source>
        <comment>DOFunc</comment>
        <translation>Undefine</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PosReached</source>
        <comment>DOFunc</comment>
        <translation>PosReached</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ForceReached</source>
        <comment>DOFunc</comment>
        <translation>ForceReached</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MotorReady</source>
        <comment>DOFunc</comment>
        <translation>MotorReady</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AlarmFalling</source>
        <comment>DOFunc</comment>
        <translation>AlarmFalling</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Low</source>
        <comment>DOLogic</comment>
        <translation>Low</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>High</source>
        <comment>DOLogic</comment>
        <translation>High</translation>
    </message>
    <message>
        <location line="-110"/>
        <source>Manual</source>
        <comment>Zero_Manual</comment>
        <translation>Manual</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Auto</source>
        <comment>Zero_Auto</comment>
        <translation>Auto</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Recip</source>
        <comment>Zero_Recip</comment>
        <translation>Recip</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Undefined</source>
        <comment>Zero_Undefined</comment>
        <translation>Undefined</translation>
    </message>
    <message>
        <location line="+108"/>
        <source>ABZ</source>
        <comment>EncoderType_ABZ</comment>
        <translation>ABZ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SPI</source>
        <comment>EncoderType_SPI</comment>
        <translation>SPI</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ABZ&amp;SPI</source>
        <comment>EncoderType_ABZ_SPI</comment>
        <translation>ABZ&amp;SPI</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Undefined</source>
        <comment>EncoderType_Undefined</comment>
        <translation>Undefined</translation>
    </message>
    <message>
        <location line="-54"/>
        <source>Absolute</source>
        <comment>MovementMode_Absolute</comment>
        <translation>Absolute</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Relative</source>
        <comment>MovementMode_Relative</comment>
        <translation>Relative</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Speed</source>
        <comment>MovementMode_Speed</comment>
        <translation>Speed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Torque</source>
        <comment>MovementMode_Torque</comment>
        <translation>Torque</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Force Control</source>
        <comment>MovementMode_ForceControl</comment>
        <translation>Force Control</translation>
    </message>
    <message>
        <location line="-49"/>
        <source>Pulse</source>
        <comment>PosCtrlMode_Pulse</comment>
        <translation>Pulse</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Stroke</source>
        <comment>PosCtrlMode_Stroke</comment>
        <translation>Stroke</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Gear</source>
        <comment>PosCtrlMode_Gear</comment>
        <translation>Gear</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ratio</source>
        <comment>PosCtrlMode_Ratio</comment>
        <translation>Ratio</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Undefined</source>
        <comment>PosCtrlMode_Undefined</comment>
        <translation>Undefined</translation>
    </message>
    <message>
        <location line="+94"/>
        <source>None</source>
        <comment>ProfileType_None</comment>
        <translation>None</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Linear</source>
        <comment>ProfileType_Linear</comment>
        <translation>Linear</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>S-Curve</source>
        <comment>ProfileType_SCurve</comment>
        <translation>S-Curve</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Undefined</source>
        <comment>ProfileType_Undefined</comment>
        <translation>Undefined</translation>
    </message>
    <message>
        <location line="-81"/>
        <source>Continue</source>
        <comment>ResumeMode_Continue</comment>
        <translation>Continue</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Restart</source>
        <comment>ResumeMode_Restart</comment>
        <translation>Restart</translation>
    </message>
    <message>
        <location line="-7"/>
        <source>Sequence</source>
        <comment>RunMode_Sequence</comment>
        <translation>Sequence</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cycle</source>
        <comment>RunMode_Cycle</comment>
        <translation>Cycle</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Selection</source>
        <comment>RunMode_Selection</comment>
        <translation>Selection</translation>
    </message>
    <message>
        <location line="-13"/>
        <source>Immediate</source>
        <comment>UpdateMode_Immediate</comment>
        <translation>Immediate</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ignored</source>
        <comment>UpdateMode_Ignored</comment>
        <translation>Ignored</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delayed</source>
        <comment>UpdateMode_Delayed</comment>
        <translation>Delayed</translation>
    </message>
    <message>
        <location line="-34"/>
        <source>Disabled</source>
        <comment>Switch</comment>
        <translation>Disabled</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enabled</source>
        <comment>Switch</comment>
        <translation>Enabled</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Direction 1</source>
        <comment>Direction</comment>
        <translation>Direction 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Direction 2</source>
        <comment>Direction</comment>
        <translation>Direction 2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Absolute</source>
        <comment>AbsInc</comment>
        <translation>Absolute</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Increment</source>
        <comment>AbsInc</comment>
        <translation>Increment</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Continue</source>
        <comment>LockRotor</comment>
        <translation>Continue</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Release</source>
        <comment>LockRotor</comment>
        <translation>Release</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hold</source>
        <comment>LockRotor</comment>
        <translation>Hold</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Idle</source>
        <comment>RunStatus</comment>
        <translation>Idle</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Running</source>
        <comment>RunStatus</comment>
        <translation>Running</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Stopped</source>
        <comment>RunStatus</comment>
        <translation>Stopped</translation>
    </message>
    <message>
        <location line="+70"/>
        <source>Torque</source>
        <comment>ZeroMode</comment>
        <translation>Torque</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Condition</source>
        <comment>ZeroMode</comment>
        <translation>Condition</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Forward Zero Run</source>
        <comment>ZeroCommand</comment>
        <translation>Forward Zero Run</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Set Origin</source>
        <comment>ZeroCommand</comment>
        <translation>Set Origin</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reciprocating Zero Run</source>
        <comment>ZeroCommand</comment>
        <translation>Reciprocating Zero Run</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Execute</source>
        <comment>Command</comment>
        <translation>Execute</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>8 data bits, no parity, 2 stop bits</source>
        <comment>DataFormat</comment>
        <translation>8 data bits, no parity, 2 stop bits</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>8 data bits, no parity, 1 stop bit</source>
        <comment>DataFormat</comment>
        <translation>8 data bits, no parity, 1 stop bit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>8 data bits, odd parity, 1 stop bit</source>
        <comment>DataFormat</comment>
        <translation>8 data bits, odd parity, 1 stop bit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>8 data bits, even parity, 1 stop bit</source>
        <comment>DataFormat</comment>
        <translation>8 data bits, even parity, 1 stop bit</translation>
    </message>
</context>
<context>
    <name>TrafficLog</name>
    <message>
        <location filename="../../model/trafficlog.cpp" line="+55"/>
        <source>03 Read</source>
        <translation>03 Read</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>06 Write</source>
        <translation>06 Write</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>16 Write multiple</source>
        <translation>16 Write multiple</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>23 Write and read</source>
        <translation>23 Write and read</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>exception %1 (%2)</source>
        <translation>exception %1 (%2)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>failed</source>
        <translation>failed</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>id %1</source>
        <translation>id %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>write %1: %2</source>
        <translation>write %1: %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>read %1</source>
        <translation>read %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>sent %1</source>
        <translation>sent %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>received %1</source>
        <translation>received %1</translation>
    </message>
</context>
<context>
    <name>TrafficTableModel</name>
    <message>
        <location filename="../../app/diag/traffictablemodel.cpp" line="+57"/>
        <location line="+4"/>
        <source>W %1</source>
        <translation>W %1</translation>
    </message>
    <message>
        <location line="-2"/>
        <location line="+4"/>
        <source>R %1</source>
        <translation>R %1</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Function</source>
        <translation>Function</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Registers</source>
        <translation>Registers</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Values</source>
        <translation>Values</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Round trip (ms)</source>
        <translation>Round trip (ms)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Result</source>
        <translation>Result</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Request bytes</source>
        <translation>Request bytes</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reply bytes</source>
        <translation>Reply bytes</translation>
    </message>
</context>
<context>
    <name>TrafficView</name>
    <message>
        <location filename="../../app/diag/trafficview.cpp" line="+136"/>
        <source>All functions</source>
        <translation>All functions</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Addresses</source>
        <translation>Addresses</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Failures only</source>
        <translation>Failures only</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+44"/>
        <source>Resume</source>
        <translation>Resume</translation>
    </message>
    <message>
        <location line="-44"/>
        <location line="+44"/>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <location line="-43"/>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+92"/>
        <source>%1 of %2 entries</source>
        <translation>%1 of %2 entries</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Save traffic</source>
        <translation>Save traffic</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Text files (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Saving the traffic failed: %1</source>
        <translation>Saving the traffic failed: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Traffic saved to %1</source>
        <translation>Traffic saved to %1</translation>
    </message>
</context>
<context>
    <name>UpdateWidget</name>
    <message>
        <location filename="../../app/forms/updatewidget.ui" line="+17"/>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Baud Rate</source>
        <translation>Baud Rate</translation>
    </message>
    <message>
        <location line="+65"/>
        <location filename="../../app/update/updatewidget.cpp" line="+96"/>
        <location line="+256"/>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Load</source>
        <translation>Load</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <location filename="../../app/update/updatewidget.cpp" line="-256"/>
        <location line="+220"/>
        <location line="+28"/>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <location line="-91"/>
        <source>Save File</source>
        <translation>Save File</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tarvik MD5(*.md5)</source>
        <translation>Tarvik MD5(*.md5)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>MD5 file saved successfully!</source>
        <translation>MD5 file saved successfully!</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+2"/>
        <source>Can not write data to file!</source>
        <translation>Can not write data to file!</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Load File</source>
        <translation>Load File</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tarvik Driver(*.bin)</source>
        <translation>Tarvik Driver(*.bin)</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Can not open the file!</source>
        <translation>Can not open the file!</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>File loaded successfully!</source>
        <translation>File loaded successfully!</translation>
    </message>
    <message>
        <location line="-43"/>
        <location line="+59"/>
        <location line="+11"/>
        <location line="+179"/>
        <location line="+8"/>
        <location line="+5"/>
        <location line="+5"/>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location line="-207"/>
        <source>The device port cannot be empty</source>
        <translation>The device port cannot be empty</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Please choice the device port!</source>
        <translation>Please choice the device port!</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Serial port opening failed</source>
        <translation>Serial port opening failed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please check if the serial port is already occupied!</source>
        <translation>Please check if the serial port is already occupied!</translation>
    </message>
    <message>
        <location line="+176"/>
        <source>Nothing was saved to power-off storage.</source>
        <translation>Nothing was saved to power-off storage.</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+10"/>
        <source>Update failed</source>
        <translation>Update failed</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Please check if the link is normal and try again!</source>
        <translation>Please check if the link is normal and try again!</translation>
    </message>
    <message>
        <location line="-120"/>
        <source>The program is being updated, please wait...</source>
        <translation>The program is being updated, please wait...</translation>
    </message>
    <message>
        <location line="+83"/>
        <location line="+24"/>
        <location line="+5"/>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <location line="-78"/>
        <location line="+73"/>
        <location line="+5"/>
        <source>Update succeeded</source>
        <translation>Update succeeded</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Please wait for the motor to start automatically!</source>
        <translation>Please wait for the motor to start automatically!</translation>
    </message>
    <message>
        <location line="-440"/>
        <source>The device must be in its boot loader to receive the firmware. With a Modbus connection, the parameters are backed up first and can be restored after the update.</source>
        <translation>The device must be in its boot loader to receive the firmware. With a Modbus connection, the parameters are backed up first and can be restored after the update.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Send the restart command first and wait for the boot loader</source>
        <translation>Send the restart command first and wait for the boot loader</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>The backup of the parameters is kept in %1</source>
        <translation>The backup of the parameters is kept in %1</translation>
    </message>
    <message>
        <location line="+398"/>
        <source>The firmware was not sent.</source>
        <translation>The firmware was not sent.</translation>
    </message>
    <message>
        <location line="-58"/>
        <source>Driver version: %1 → %2</source>
        <translation>Driver version: %1 → %2</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>The firmware was sent, but the device could not be checked</source>
        <translation>The firmware was sent, but the device could not be checked</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>All parameters match the backup.</source>
        <translation>All parameters match the backup.</translation>
    </message>
    <message numerus="yes">
        <location line="-82"/>
        <source>and %n more</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+4"/>
        <source>%n parameter(s) differ from the backup. Restore them?</source>
        <translation>
            <numerusform>%n parameter differs from the backup. Restore it?</numerusform>
            <numerusform>%n parameters differ from the backup. Restore them?</numerusform>
        </translation>
    </message>
    <message>
        <location line="+39"/>
        <source>%1 of %2 parameters restored and read back.</source>
        <translation>%1 of %2 parameters restored and read back.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>They were saved to power-off storage.</source>
        <translation>They were saved to power-off storage.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Parameters restored</source>
        <translation>Parameters restored</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Not every parameter was restored</source>
        <translation>Not every parameter was restored</translation>
    </message>
    <message>
        <location line="-412"/>
        <source>Connected on %1: the update ends this connection, backs up the parameters, restarts the device into its boot loader, sends the firmware on the same port and connects again.</source>
        <translation>Connected on %1: the update ends this connection, backs up the parameters, restarts the device into its boot loader, sends the firmware on the same port and connects again.</translation>
    </message>
    <message>
        <location line="+111"/>
        <source>The firmware update is using %1; connect once it has finished.</source>
        <translation>The firmware update is using %1; connect once it has finished.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The update panel closed %1: the connection uses it.</source>
        <translation>The update panel closed %1: the connection uses it.</translation>
    </message>
</context>
<context>
    <name>ValueDialog</name>
    <message>
        <location filename="../../app/forms/valuedialog.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Current Value</source>
        <translation>Current Value</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>New Value</source>
        <translation>New Value</translation>
    </message>
    <message>
        <location line="+56"/>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>VirtualGripperWidget</name>
    <message>
        <location filename="../../app/forms/virtualgripperwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Connect Settings - Virtual Gripper</source>
        <translation>Connect Settings - Virtual Gripper</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>A simulated gripper runs inside this program; no hardware is needed.</source>
        <translation>A simulated gripper runs inside this program; no hardware is needed.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Device ID</source>
        <translation>Device ID</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Device Num</source>
        <translation>Device Num</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Address</source>
        <translation>Address</translation>
    </message>
    <message>
        <location filename="../../app/connect/virtualgripperwidget.cpp" line="+52"/>
        <source>The virtual gripper could not start.</source>
        <translation>The virtual gripper could not start.</translation>
    </message>
</context>
<context>
    <name>YmodemFileReceive</name>
    <message>
        <location filename="../../transfer/ymodemfilereceive.cpp" line="+41"/>
        <source>The peer sent no usable file name</source>
        <translation>The peer sent no usable file name</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Cannot write %1</source>
        <translation>Cannot write %1</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Cannot write %1: %2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
</context>
<context>
    <name>YmodemFileTransmit</name>
    <message>
        <location filename="../../transfer/ymodemfiletransmit.cpp" line="+48"/>
        <source>Cannot read %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The file name is too long for the header block</source>
        <translation>The file name is too long for the header block</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The file changed while it was being sent</source>
        <translation>The file changed while it was being sent</translation>
    </message>
</context>
<context>
    <name>YmodemSerialTransfer</name>
    <message>
        <location filename="../../transfer/ymodemserialtransfer.cpp" line="+81"/>
        <source>A transfer is already running</source>
        <translation>A transfer is already running</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Cannot open %1: %2</source>
        <translation>Cannot open %1: %2</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Cancelled here; the peer was told to stop</source>
        <translation>Cancelled here; the peer was told to stop</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The serial line went away (%1)</source>
        <translation>The serial line went away (%1)</translation>
    </message>
    <message>
        <location line="+94"/>
        <source>The peer cancelled the transfer</source>
        <translation>The peer cancelled the transfer</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Nobody on the line asked for the transfer</source>
        <translation>Nobody on the line asked for the transfer</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The peer stopped answering</source>
        <translation>The peer stopped answering</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Too many errors: the peer refused or repeated too often</source>
        <translation>Too many errors: the peer refused or repeated too often</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The transfer failed</source>
        <translation>The transfer failed</translation>
    </message>
</context>
<context>
    <name>ZeroFuncTabWidget</name>
    <message>
        <location filename="../../app/forms/zerofunctabwidget.ui" line="+6"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Zero Point Operation</source>
        <translation>Zero Point Operation</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Forward Zero</source>
        <translation>Forward Zero</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+14"/>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <location line="-7"/>
        <source>Reciprocate Zero</source>
        <translation>Reciprocate Zero</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Origin Set</source>
        <translation>Origin Set</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+200"/>
        <location line="+50"/>
        <location line="+112"/>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <location line="-352"/>
        <source>Zero Parameters</source>
        <translation>Zero Parameters</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Zero Distance</source>
        <translation>Zero Distance</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Zero Speed Max</source>
        <translation>Zero Speed Max</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>0.01 r/s</source>
        <translation>0.01 r/s</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Zero Current Max</source>
        <translation>Zero Current Max</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>0.01 A</source>
        <translation>0.01 A</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Zero Acc Max</source>
        <translation>Zero Acc Max</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+18"/>
        <source>0.01 r/s²</source>
        <translation>0.01 r/s²</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>Zero Dec Max</source>
        <translation>Zero Dec Max</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Zero Jerk 1 Max</source>
        <translation>Zero Jerk 1 Max</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+18"/>
        <source>0.01 r/s³</source>
        <translation>0.01 r/s³</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>Zero Jerk 2 Max</source>
        <translation>Zero Jerk 2 Max</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Zero Timeout</source>
        <translation>Zero Timeout</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+18"/>
        <location line="+126"/>
        <location line="+36"/>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <location line="-173"/>
        <source>Zero Baundary Timeout</source>
        <translation>Zero Baundary Timeout</translation>
    </message>
    <message>
        <location line="+33"/>
        <location line="+50"/>
        <location line="+112"/>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <location line="-143"/>
        <source>Zero Curve Plan</source>
        <translation>Zero Curve Plan</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Zero Profile Type</source>
        <translation>Zero Profile Type</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Zero Offset Compensation</source>
        <translation>Zero Offset Compensation</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Zero Forward Offset</source>
        <translation>Zero Forward Offset</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Zero Forward Offset Timeout</source>
        <translation>Zero Forward Offset Timeout</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Zero Reverse Offset</source>
        <translation>Zero Reverse Offset</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Zero Reverse Offset Timeout</source>
        <translation>Zero Reverse Offset Timeout</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>Zero Direction</source>
        <translation>Zero Direction</translation>
    </message>
    <message>
        <location line="+23"/>
        <location line="+37"/>
        <source>QToolButton{background: #656566;}
QToolButton:pressed{background-color: #444444;}</source>
        <translation>QToolButton{background: #656566;}
QToolButton:pressed{background-color: #444444;}</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Zero Mode</source>
        <translation>Zero Mode</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Torque</source>
        <comment>ZeroModeForce</comment>
        <translation>Torque</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Condition</source>
        <comment>ZeroModeCondition</comment>
        <translation>Condition</translation>
    </message>
    <message>
        <location line="-107"/>
        <source>Inner grip: the jaws close onto the part</source>
        <translation>Inner grip: the jaws close onto the part</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Outer grip: the jaws open against the part</source>
        <translation>Outer grip: the jaws open against the part</translation>
    </message>
</context>
</TS>
