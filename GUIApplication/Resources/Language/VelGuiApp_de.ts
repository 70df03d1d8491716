<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BottomDotsPageContainer</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalibrationWizard</name>
    <message>
        <source>Calibration</source>
        <translation>Kalibrierung</translation>
    </message>
</context>
<context>
    <name>CalibrationWizardScreen</name>
    <message>
        <source>White Calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference Check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Self Test: White Tile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Self Test: Reference Tile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Self Test</source>
        <translation>Selbsttest</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Kalibrierung</translation>
    </message>
</context>
<context>
    <name>DaddyPanel</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Calibrating</source>
        <translation>Kalibrierung</translation>
    </message>
    <message>
        <source>No database entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument was moved during a measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Reference Check Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instrument Is Full</source>
        <translation>Gerätespeicher voll</translation>
    </message>
    <message>
        <source>There is not enough memory to complete the requested Job. Please remove existing jobs to free up memory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measurement Cancelled</source>
        <translation>Messung abgebrochen</translation>
    </message>
    <message>
        <source>Index invalid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration Error</source>
        <translation>Kalibrierfehler</translation>
    </message>
    <message>
        <source>Instrument not on white tile, or internal white dirty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration data not valid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not calibrated</source>
        <translation>Nicht kalibriert</translation>
    </message>
    <message>
        <source>External white tile too dirty or incorrect white tile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measurement Aborted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The measurement has been aborted by the user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery is low. Charge the battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery is empty. Instrument will shut down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error in shutter motor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No stored reference measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spectral integration time on white too long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wavelength shift above absolute limit of 5 nm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low Storage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problem occurred changing Wi-Fi modes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problem occurred scanning for Wi-Fi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample temperature too high (IR Sensor)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample temperature too low (IR Sensor)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery level is too low for update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date and time not set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problem during initialization. Please reboot the device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware communication error. Please reboot the device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error during measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Different best matches for checkpoints</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument refused the request</source>
        <translation>Das Gerät hat die Anfrage abgelehnt</translation>
    </message>
    <message>
        <source>The instrument is busy. Please try again</source>
        <translation>Das Gerät ist beschäftigt. Bitte erneut versuchen</translation>
    </message>
    <message>
        <source>Communication with the instrument failed</source>
        <translation>Die Verbindung zum Gerät ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>The instrument refused a setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera failure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wi-Fi is busy. Please try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery is too low. Charge the battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration not valid. Please calibrate the instrument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too many jobs. Please remove existing jobs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sample does not exist, or the job takes no more samples</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This instrument does not measure that angle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The image does not exist</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeleteAllSamplesPopup</name>
    <message>
        <source>Clear Database</source>
        <translation>Datenbank löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to clear the database, this will delete all samples and jobs from the instrument?</source>
        <translation>Soll die Datenbank wirklich gelöscht werden? Alle Proben und Aufträge werden vom Gerät entfernt.</translation>
    </message>
    <message>
        <source>Clear Database Failed</source>
        <translation>Löschen fehlgeschlagen</translation>
    </message>
    <message>
        <source>The database could not be cleared.</source>
        <translation>Die Datenbank konnte nicht gelöscht werden.</translation>
    </message>
</context>
<context>
    <name>DeletePopup</name>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>ImageViewScreen</name>
    <message>
        <source>Image</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobActionsPopup</name>
    <message>
        <source>View/Edit Job</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Job</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Job To Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Job</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute Job</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobFreeTextEditScreen</name>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobKeypadScreen</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ABC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Special Keys</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobListQuickSelectionItem</name>
    <message>
        <source>Delete All Completed Jobs</source>
        <translation>Alle abgeschlossenen Aufträge löschen</translation>
    </message>
</context>
<context>
    <name>JobListScreen</name>
    <message>
        <source>Jobs</source>
        <translation>Aufträge</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Open (%1)</source>
        <translation>Offen (%1)</translation>
    </message>
    <message>
        <source>Complete (%1)</source>
        <translation>Fertig (%1)</translation>
    </message>
    <message>
        <source>Delete Job?</source>
        <translation>Auftrag löschen?</translation>
    </message>
    <message>
        <source>The entire job and all samples will be permanently deleted.</source>
        <translation>Der Auftrag und alle Proben werden dauerhaft gelöscht.</translation>
    </message>
    <message>
        <source>Delete All Completed Jobs?</source>
        <translation>Alle abgeschlossenen Aufträge löschen?</translation>
    </message>
    <message>
        <source>All completed jobs will be permanently deleted.</source>
        <translation>Alle abgeschlossenen Aufträge werden dauerhaft gelöscht.</translation>
    </message>
    <message>
        <source>Instrument Is Full</source>
        <translation>Gerätespeicher voll</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>A new job cannot be created until one or more existing jobs are removed from the instrument.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is not enough memory to complete the requested Job. Please remove existing jobs to free up memory.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobMeasureListingHeader</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobMeasureScreen</name>
    <message>
        <source>Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Job To Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMC Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Average Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measurements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>This job was not created on the instrument. Are you sure you want to edit the job?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job Not Saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job could not be saved. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Delete Job?</source>
        <translation>Auftrag löschen?</translation>
    </message>
    <message>
        <source>The entire job and all samples will be permanently deleted.</source>
        <translation>Der Auftrag und alle Proben werden dauerhaft gelöscht.</translation>
    </message>
</context>
<context>
    <name>JobNameEditScreen</name>
    <message>
        <source>Job Name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobTagEditScreen</name>
    <message>
        <source>Tag %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobTagFreeEditScreen</name>
    <message>
        <source>Tag %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Keypad</name>
    <message>
        <source>space</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LockScreen</name>
    <message>
        <source>Instrument Locked</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MeasuringPopup</name>
    <message>
        <source>Hold Steady</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not touch or bump instrument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measuring</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculating</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK to move instrument</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OverridePopup</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Override Pressure Sensors?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not all pressure sensors are active. Press the measure button again to start a measurement, otherwise press the cancel button to return to targeting mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measure</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PowerDownPopup</name>
    <message>
        <source>Power Off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>Neu starten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RestoreFactorySettingsPopup</name>
    <message>
        <source>All current user settings will go back to defaults. Any jobs or samples will also be lost!</source>
        <translation>Alle Benutzereinstellungen werden zurückgesetzt. Alle Aufträge und Proben gehen ebenfalls verloren!</translation>
    </message>
    <message>
        <source>Confirm by moving the dot around the circle</source>
        <translation>Zum Bestätigen den Punkt einmal um den Kreis ziehen</translation>
    </message>
    <message>
        <source>Restore Factory Settings</source>
        <translation>Werkseinstellungen wiederherstellen</translation>
    </message>
    <message>
        <source>Restore Failed</source>
        <translation>Zurücksetzen fehlgeschlagen</translation>
    </message>
    <message>
        <source>The instrument could not be returned to its factory settings.</source>
        <translation>Das Gerät konnte nicht auf die Werkseinstellungen zurückgesetzt werden.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>SadPuppyScreen</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>An error has occurred, please reboot the instrument</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleListSelectionItemComplete</name>
    <message>
        <source>More measurements are needed to complete this job</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleViewScreen</name>
    <message>
        <source>Sample</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenMaster</name>
    <message>
        <source>Instrument Is Restarting</source>
        <translation>Gerät wird neu gestartet</translation>
    </message>
    <message>
        <source>Instrument Is Shutting Down</source>
        <translation>Gerät wird ausgeschaltet</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>The job could not be sent to the server.</source>
        <translation>Der Auftrag konnte nicht an den Server gesendet werden.</translation>
    </message>
    <message>
        <source>The server did not confirm the job in time. Please send it again.</source>
        <translation>Der Server hat den Auftrag nicht rechtzeitig bestätigt. Bitte erneut senden.</translation>
    </message>
</context>
<context>
    <name>SelfTestScreen</name>
    <message>
        <source>Self Test</source>
        <translation>Selbsttest</translation>
    </message>
</context>
<context>
    <name>SettingsDatabaseMemoryPage</name>
    <message>
        <source>Database / Memory</source>
        <translation>Datenbank / Speicher</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Proben</translation>
    </message>
    <message>
        <source>Clear Database</source>
        <translation>Datenbank löschen</translation>
    </message>
</context>
<context>
    <name>SettingsDisplayPage</name>
    <message>
        <source>Display Settings</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Display Brightness</source>
        <translation>Bildschirmhelligkeit</translation>
    </message>
    <message>
        <source>Brightness Not Changed</source>
        <translation>Helligkeit nicht geändert</translation>
    </message>
    <message>
        <source>The instrument keeps the display brightness at %1.</source>
        <translation>Das Gerät behält die Bildschirmhelligkeit %1 bei.</translation>
    </message>
</context>
<context>
    <name>SettingsFileDisplayPage</name>
    <message>
        <source>[The file is longer than %1 KiB; the rest is not shown.]</source>
        <translation>[Die Datei ist länger als %1 KiB; der Rest wird nicht angezeigt.]</translation>
    </message>
</context>
<context>
    <name>SettingsLanguagePage</name>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Language Not Changed</source>
        <translation>Sprache nicht geändert</translation>
    </message>
    <message>
        <source>The instrument keeps the language %1.</source>
        <translation>Das Gerät behält die Sprache %1 bei.</translation>
    </message>
</context>
<context>
    <name>SettingsLegalInformationPage</name>
    <message>
        <source>Legal Information</source>
        <translation>Rechtliche Hinweise</translation>
    </message>
</context>
<context>
    <name>SettingsListSelectionCompressedSliderItem</name>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
</context>
<context>
    <name>SettingsListSelectionPowerInfo</name>
    <message>
        <source>Dim Display:</source>
        <translation>Anzeige dimmen:</translation>
    </message>
    <message>
        <source>Standby:</source>
        <translation>Bereitschaft:</translation>
    </message>
    <message>
        <source>Power Off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>%1 hour </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 hours </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 minutes and </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsListSelectionProgressItem</name>
    <message>
        <source>%1% Full</source>
        <translation>%1% belegt</translation>
    </message>
</context>
<context>
    <name>SettingsListSelectionSliderItem</name>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
</context>
<context>
    <name>SettingsListSelectionSystemInfo</name>
    <message>
        <source>Instrument Model:</source>
        <translation>Gerätemodell:</translation>
    </message>
    <message>
        <source>Instrument Serial:</source>
        <translation>Seriennummer:</translation>
    </message>
    <message>
        <source>Part Number:</source>
        <translation>Teilenummer:</translation>
    </message>
    <message>
        <source>White Reference Tile:</source>
        <translation>Weißstandard:</translation>
    </message>
    <message>
        <source>Certification Date:</source>
        <translation>Zertifizierungsdatum:</translation>
    </message>
    <message>
        <source>Firmware Revision:</source>
        <translation>Firmware-Version:</translation>
    </message>
    <message>
        <source>Interface Revision:</source>
        <translation>Oberflächen-Version:</translation>
    </message>
    <message>
        <source>Kernel:</source>
        <translation>Kernel:</translation>
    </message>
    <message>
        <source>Bootloader:</source>
        <translation>Bootloader:</translation>
    </message>
    <message>
        <source>Server URL:</source>
        <translation>Server-URL:</translation>
    </message>
    <message>
        <source>Not Configured</source>
        <translation>Nicht eingerichtet</translation>
    </message>
</context>
<context>
    <name>SettingsMainPage</name>
    <message>
        <source>Power</source>
        <translation>Ein/Aus</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Kalibrierung</translation>
    </message>
    <message>
        <source>Measurement Options</source>
        <translation>Messoptionen</translation>
    </message>
    <message>
        <source>Wi-Fi</source>
        <translation>WLAN</translation>
    </message>
    <message>
        <source>Display Settings</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Beeper Volume</source>
        <translation>Signallautstärke</translation>
    </message>
    <message>
        <source>Power Saving Options</source>
        <translation>Energiesparoptionen</translation>
    </message>
    <message>
        <source>System &amp; Diagnostics</source>
        <translation>System &amp; Diagnose</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Not Connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <source>Valid</source>
        <translation>Gültig</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>Abgelaufen</translation>
    </message>
</context>
<context>
    <name>SettingsMeasurementPage</name>
    <message>
        <source>Measurement
Options</source>
        <translation>Mess-
optionen</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Auto Measurements: %1</source>
        <translation>Automatische Messung: %1</translation>
    </message>
    <message>
        <source>Time to start auto measurement (sec):</source>
        <translation>Zeit bis zur automatischen Messung (s):</translation>
    </message>
    <message>
        <source>Override Pressure Sensors: %1</source>
        <translation>Drucksensoren übergehen: %1</translation>
    </message>
    <message>
        <source>Measurement Mode</source>
        <translation>Messmodus</translation>
    </message>
    <message>
        <source>No. of good measurements required:</source>
        <translation>Benötigte gute Messungen:</translation>
    </message>
    <message>
        <source>Maximum measurements:</source>
        <translation>Höchstzahl Messungen:</translation>
    </message>
    <message>
        <source>Display LABCH: %1</source>
        <translation>LABCH anzeigen: %1</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>SettingsPowerOptionsPage</name>
    <message>
        <source>Power Saving
Options</source>
        <translation>Energiespar-
optionen</translation>
    </message>
    <message>
        <source>Dim Display</source>
        <translation>Anzeige dimmen</translation>
    </message>
    <message>
        <source>Seconds until display dims:</source>
        <translation>Sekunden bis zum Dimmen:</translation>
    </message>
    <message>
        <source>Standby Mode</source>
        <translation>Bereitschaft</translation>
    </message>
    <message>
        <source>Minutes until standby mode:</source>
        <translation>Minuten bis zur Bereitschaft:</translation>
    </message>
    <message>
        <source>Power Off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>Minutes until power off:</source>
        <translation>Minuten bis zum Ausschalten:</translation>
    </message>
</context>
<context>
    <name>SettingsPowerPage</name>
    <message>
        <source>Power</source>
        <translation>Ein/Aus</translation>
    </message>
    <message>
        <source>Power Off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>Neu starten</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Shutdown Instrument?</source>
        <translation>Gerät ausschalten?</translation>
    </message>
    <message>
        <source>Are you sure you want to shutdown the instrument?</source>
        <translation>Soll das Gerät wirklich ausgeschaltet werden?</translation>
    </message>
    <message>
        <source>Reboot Instrument?</source>
        <translation>Gerät neu starten?</translation>
    </message>
    <message>
        <source>Are you sure you want to reboot the instrument?</source>
        <translation>Soll das Gerät wirklich neu gestartet werden?</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Shutdown Failed</source>
        <translation>Ausschalten fehlgeschlagen</translation>
    </message>
    <message>
        <source>The instrument could not be shut down.</source>
        <translation>Das Gerät konnte nicht ausgeschaltet werden.</translation>
    </message>
    <message>
        <source>Reboot Failed</source>
        <translation>Neustart fehlgeschlagen</translation>
    </message>
    <message>
        <source>The instrument could not be rebooted.</source>
        <translation>Das Gerät konnte nicht neu gestartet werden.</translation>
    </message>
</context>
<context>
    <name>SettingsSystemAndDiagnosticsPage</name>
    <message>
        <source>System &amp;
Diagnostics</source>
        <translation>System &amp;
Diagnose</translation>
    </message>
    <message>
        <source>System Information</source>
        <translation>Systeminformationen</translation>
    </message>
    <message>
        <source>Database / Memory</source>
        <translation>Datenbank / Speicher</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Akku</translation>
    </message>
    <message>
        <source>Exit Application</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <source>Legal Information</source>
        <translation>Rechtliche Hinweise</translation>
    </message>
    <message>
        <source>Self Test</source>
        <translation>Selbsttest</translation>
    </message>
</context>
<context>
    <name>SettingsSystemInformationPage</name>
    <message>
        <source>System Information</source>
        <translation>Systeminformationen</translation>
    </message>
    <message>
        <source>Restore Factory Settings</source>
        <translation>Werkseinstellungen wiederherstellen</translation>
    </message>
    <message>
        <source>Open Source</source>
        <translation>Open Source</translation>
    </message>
</context>
<context>
    <name>SettingsVolumePage</name>
    <message>
        <source>Beeper Volume</source>
        <translation>Signallautstärke</translation>
    </message>
    <message>
        <source>Volume Not Changed</source>
        <translation>Lautstärke nicht geändert</translation>
    </message>
    <message>
        <source>The instrument keeps the beeper volume at %1%.</source>
        <translation>Das Gerät behält die Signallautstärke %1% bei.</translation>
    </message>
</context>
<context>
    <name>SettingsWifiPage</name>
    <message>
        <source>Wi-Fi</source>
        <translation>WLAN</translation>
    </message>
</context>
<context>
    <name>StringTables</name>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Spanisch</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation>Portugiesisch</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japanisch</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Koreanisch</translation>
    </message>
    <message>
        <source>Chinese Simplified</source>
        <translation>Chinesisch (vereinfacht)</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diffuse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Averaging</source>
        <translation>Keine Mittelung</translation>
    </message>
    <message>
        <source>Averaging 3</source>
        <translation>Mittelung 3</translation>
    </message>
    <message>
        <source>Averaging 5</source>
        <translation>Mittelung 5</translation>
    </message>
    <message>
        <source>SMC m:n</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>White Tile</source>
        <translation>Weißstandard</translation>
    </message>
    <message>
        <source>Reference Tile</source>
        <translation>Referenzstandard</translation>
    </message>
    <message>
        <source>Lifted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>White Tile Complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference Tile Complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lifted Complete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SyncScreen</name>
    <message>
        <source>Syncing Job Data</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TargetingScreen</name>
    <message>
        <source>Press button to measure.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Targeting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terminate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit Online Mode?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exiting online mode will stop targeting and return to the job list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Measuring?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All measured samples and this job will be permanently deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All measured samples from this job will be permanently deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue Measuring?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To continue with measurements, press OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Job Time Elapsed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job wasn&apos;t completed within the allocated time</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TerminateJobPopup</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Store Average</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Job</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UndoPopup</name>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebSyncButton</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send All Jobs To Server</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
